// The loading text of each device language, exactly as the title and the game scene show it.

#include <gtest/gtest.h>

#include "GameSession.h"
#include "LoadingText.h"

namespace {
TEST(LoadingText, EachDeviceLanguageGetsItsOwnText) {
    struct Case {
        DeviceLanguage device;
        const char* text;
    };
    // The script matters only for Chinese here: Hant selects the traditional text, while Hans or
    // no script gives the simplified one. Dutch has no text of its own and falls back to English,
    // whatever its script.
    const Case cases[] = {
        {{"fr", ""}, "Chargement..."},
        {{"es", ""}, "Cargando..."},
        {{"pt", ""}, "Carregando..."},
        {{"de", ""}, "Bitte warten..."},
        {{"it", ""}, "Caricamento in corso..."},
        {{"ru", ""}, "загрузка..."},
        {{"vi", ""}, "Tải vui lòng đợi..."},
        {{"pl", ""}, "Ładuję..."},
        {{"hu", ""}, "Betöltés..."},
        {{"th", ""}, "กำลังโหลด ..."},
        {{"ko", ""}, "로드 중..."},
        {{"tr", ""}, "Yükleniyor..."},
        {{"ro", ""}, "Se incarca..."},
        {{"id", ""}, "Sedang memuat..."},
        {{"bg", ""}, "Зареждане..."},
        {{"el", ""}, "Φορτώνει..."},
        {{"cs", ""}, "Načítání prosím čekejte..."},
        {{"ja", ""}, "読み込み中。。。"},
        {{"zh", "Hant"}, "加載請稍候..."},
        {{"zh", "Hans"}, "加载请稍候..."},
        {{"zh", ""}, "加载请稍候..."},
        {{"en", ""}, "Loading..."},
        {{"ms", ""}, "Loading..."},  // no Malay device is recognised yet
        {{"", ""}, "Loading..."},    // no language reported
        {{"nl", "Latn"}, "Loading..."},
    };
    // A failure names the device, for example zh-Hant.
    for (const Case& c : cases)
        EXPECT_EQ(LoadingTextFor(c.device), c.text) << c.device.language << "-" << c.device.script;
}

TEST(LoadingText, TheMalayFlagGivesMalayOnlyToLanguagesWithoutTheirOwnText) {
    // The flag lives in the shared session and replaces only the English fallback, so French keeps
    // its own text.
    Session().isMalay = true;
    EXPECT_EQ(LoadingTextFor({"ms", ""}), "Memuatkan...");
    EXPECT_EQ(LoadingTextFor({"en", ""}), "Memuatkan...");
    EXPECT_EQ(LoadingTextFor({"fr", ""}), "Chargement...");
    // Clears the flag for later tests. The checks above use EXPECT, which carries on after a
    // failure, so this line is still reached; a failed ASSERT would skip it.
    StartFreshSession();
}
}  // namespace
