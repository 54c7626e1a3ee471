// The driver's script: any text. Reading it must not fail; a script read whole gives commands in
// line order, and a refused one names a line of the text and says what is wrong with it.

#include <algorithm>
#include <vector>

#include "FuzzWorld.h"
#include "ScriptCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = InputText(data, size);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    std::vector<ScriptCommand> commands;
    ScriptError error;
    if (!ParseScript(text, commands, error)) {
        FUZZ_CHECK(error.line >= 1 && error.line <= lines);
        FUZZ_CHECK(!error.message.empty());
        return 0;
    }
    int previous = 0;
    for (const ScriptCommand& command : commands) {
        FUZZ_CHECK(command.line >= previous && command.line <= lines);
        previous = command.line;
        if (command.op == ScriptOp::Wait) FUZZ_CHECK(command.seconds >= 0);
        if (command.op == ScriptOp::Frames) FUZZ_CHECK(command.count >= 0);
    }
    return 0;
}
