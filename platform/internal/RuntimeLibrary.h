#pragma once
// Opening a shared library at run time, by its soname, and finding its functions: for the libraries
// a first frame has no use for (CurlLibrary.h, MixerLibrary.h) or opens beside the window's start
// (ImageLibrary.h, TrueTypeLibrary.h), which the game is not linked with. Engine-internal.

#include <optional>
#include <string>

// Whom a library's functions are found in.
enum class RuntimeSymbols {
    // The library alone; nothing else in the process sees them.
    Own,
    // The process's libraries in turn, this one among them, as a call linked into the game would
    // find them: a library preloaded in front of it (a frame clock timing the calls) sees them.
    AsLinked,
};

// The library, opened for the rest of the process (it is never closed: these keep global state);
// nullptr with `problem` set when it cannot be opened.
void* OpenRuntimeLibrary(const char* name, std::string& problem, RuntimeSymbols symbols = RuntimeSymbols::Own);

// The library's `symbol`, found as `symbols` says; nullptr, with `problem` naming the first one
// missing, when there is none.
void* FindRuntimeSymbol(void* library, const char* symbol, std::string& problem, RuntimeSymbols symbols = RuntimeSymbols::Own);

// Points `function` at the library's `symbol`; false when there is none (as above).
template <class Function>
bool FindRuntimeFunction(void* library, const char* symbol, Function& function, std::string& problem,
                         RuntimeSymbols symbols = RuntimeSymbols::Own) {
    function = reinterpret_cast<Function>(FindRuntimeSymbol(library, symbol, problem, symbols));
    return function != nullptr;
}

// A library's table of functions, opened and filled at the first call (from any thread) and kept
// for the process: `fill(library, table, problem)` points the table's functions at the library's
// and says whether it found them all. nullptr, with the reason in `problem`, when the library is
// missing or lacks one. Each caller's `fill` is a lambda of its own, and so its own table.
template <class Table, class Fill>
const Table* LoadRuntimeTable(const char* name, std::string& problem, Fill fill,
                              RuntimeSymbols symbols = RuntimeSymbols::Own) {
    struct Loaded {
        std::optional<Table> table;
        std::string problem;
    };
    static const Loaded loaded = [&] {
        Loaded made;
        void* library = OpenRuntimeLibrary(name, made.problem, symbols);
        Table table{};
        if (library && fill(library, table, made.problem)) made.table = table;
        return made;
    }();
    problem = loaded.problem;
    return loaded.table ? &*loaded.table : nullptr;
}
