/*
 * Checks how a language tag splits into language and script, and that an override hides the system
 * language until it is cleared. The second test steers the system side through environment
 * variables, which a scoped helper restores afterwards so that other tests see the original
 * values.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <string>

#include "DeviceLanguage.h"
#include "DeviceLanguageEngine.h"

TEST(DeviceLanguage, TagsGiveLanguageAndScript) {
    struct Case {
        const char* tag;
        const char* language;
        const char* script;
    };
    const Case cases[] = {
        {"zh", "zh", ""},
        {"zh-TW", "zh", "Hant"},
        {"zh_TW", "zh", "Hant"},
        {"zh-HK", "zh", "Hant"},
        {"zh-MO", "zh", "Hant"},
        {"zh-CN", "zh", ""},
        {"zh-Hant", "zh", "Hant"},
        {"zh-Hans", "zh", "Hans"},
        {"zh_Hant-TW", "zh", "Hant"},
        {"zh-Hans-TW", "zh", "Hans"},  // a script that is given wins over the region
        {"ZH-hant", "zh", "Hant"},
        {"zh-tw", "zh", "Hant"},
        {"zh-u-nu-tw", "zh", ""},  // "tw" inside an extension is no region
        {"pt-BR", "pt", ""},
        {"fr", "fr", ""},
        {"en-US", "en", ""},
        {"sr-Latn-RS", "sr", "Latn"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const DeviceLanguage got = DeviceLocale::FromTag(c.tag);
        EXPECT_EQ(got.language, c.language) << c.tag;
        EXPECT_EQ(got.script, c.script) << c.tag;
    }
}

namespace {
// Sets an environment variable for the length of a test and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because the pointer from getenv may go stale once the variable is
        // changed below.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was unset, which differs from set but empty, so it
        // is unset again rather than set to "".
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};
}  // namespace

TEST(DeviceLanguage, OverrideWinsOverTheSystemUntilCleared) {
    ScopedEnv lang("LANG", "zh_TW.UTF-8");
    // These three can take precedence over LANG, so they are unset to keep the machine's own
    // settings from deciding the result.
    ScopedEnv language("LANGUAGE", nullptr);
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);

    DeviceLocale::Override("pt-BR");
    EXPECT_EQ(DeviceLocale::Get().language, "pt");
    EXPECT_EQ(DeviceLocale::Get().script, "");

    // An empty tag clears the override. LANG then shows through: zh_TW.UTF-8 gives zh, and the
    // region TW gives Hant. It also leaves no override behind for later tests.
    DeviceLocale::Override("");
    const DeviceLanguage system = DeviceLocale::Get();
    EXPECT_EQ(system.language, "zh");
    EXPECT_EQ(system.script, "Hant");
}
