#pragma once

#include <QString>
#include <QStringList>
#include <span>

#include "skin/TextIds.h"

// Which interface languages show a text. A few notices exist in one language only: the other
// interface either shows the same words or nothing at all.
enum class TextShown : int { Both, EnglishOnly, ChineseOnly };

struct TextEntry {
    TextId id;
    const char* english;  // UTF-8
    const char* chinese;  // UTF-8
    TextShown shown;
};

// The bilingual text table. Language flag as everywhere in the program: 1 Chinese, 0 English.
class TextTable {
public:
    // The words of a text in a language. For a one-language text both languages give those words;
    // ask IsShown whether the interface shows it at all.
    static QString Text(TextId id, int language);
    static bool IsShown(TextId id, int language);

    static int ItemCount(TextList list);
    static TextId Item(TextList list, int index);  // TextId::None outside the list
    static QStringList Items(TextList list, int language);

    static QString SpeakerTypeName(int code, int language);   // "" outside 0..24
    static QString SlotDefaultLabel(int slot, int language);  // slot 1..6, "" outside

    static std::span<const TextEntry> Entries();
};
