#include "LoadingText.h"

#include <string_view>

#include "GameSession.h"

std::string LoadingTextFor(const DeviceLanguage& device) {
    struct Entry {
        std::string_view language;
        std::string_view text;
    };
    // In the order the languages are tested; Chinese is decided by its script apart.
    static constexpr Entry kTexts[] = {
        {"fr", "Chargement..."},
        {"es", "Cargando..."},
        {"pt", "Carregando..."},
        {"de", "Bitte warten..."},
        {"it", "Caricamento in corso..."},
        {"ru", "загрузка..."},
        {"vi", "Tải vui lòng đợi..."},
        {"pl", "Ładuję..."},
        {"hu", "Betöltés..."},
        {"th", "กำลังโหลด ..."},
        {"ko", "로드 중..."},
        {"tr", "Yükleniyor..."},
        {"ro", "Se incarca..."},
        {"id", "Sedang memuat..."},
        {"bg", "Зареждане..."},
        {"el", "Φορτώνει..."},
        {"cs", "Načítání prosím čekejte..."},
        {"ja", "読み込み中。。。"},
    };
    if (device.language == "zh") return device.script == "Hant" ? "加載請稍候..." : "加载请稍候...";
    for (const Entry& entry : kTexts)
        if (device.language == entry.language) return std::string(entry.text);
    // Nothing recognises a Malay device yet; the flag is there for when something does.
    if (Session().isMalay) return "Memuatkan...";
    return "Loading...";
}
