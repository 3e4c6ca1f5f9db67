/*
 * Builds, on first use, the fixed list of text encodings offered for imported subtitles, and maps
 * any entry back to its position in that list. Each entry is made by one of two helpers, platform
 * or cf, which translate its title and second line and hand its number to Encoding::withEncoding
 * or Encoding::withCFEncoding. encodings() keeps the list in a function-local static and returns
 * it by reference. storedPosition() searches that same list, so a position it gives always refers
 * to the current order. Because translation happens while the list is built, every text is fixed
 * in the language installed at the first call.
 */
#include "model/AllEncodings.h"

#include <QCoreApplication>

namespace {

/** Whether an entry is the catalogue's first of its encoding, or the same encoding once more. */
enum Listing { First, Again };

// Looks the text up in the "AllEncodings" context, the same context that every QT_TRANSLATE_NOOP
// mark in the catalogue names, so the strings collected for translators are the ones found here.
// QCoreApplication::translate hands the source text back when no translation is installed for it.
// That is how unmarked titles such as "UTF-8" or "Big5" pass through unchanged.
QString translated(const char *text)
{
    // The context string must match the marks' context exactly; with any other context, no marked
    // string would find its translation and every entry would show its English source text.
    return QCoreApplication::translate("AllEncodings", text);
}

/** The second line: what the encoding is for; for an encoding listed once more, that it is. */
QString detail(const char *text, Listing listing)
{
    // The base text is translated on its own first, so an entry listed again shows the same words
    // as its first listing. For example, entry 14 yields "Unicode, two or four bytes a character,
    // as further up in the list", while entry 7, listed as First, yields the text alone.
    const QString what = translated(text);
    // The wrapping sentence is a translatable string of its own, so a translator can put the
    // description anywhere in it through %1. Any Listing other than Again leaves the translated
    // text as it is.
    return listing == Again ? QCoreApplication::translate("AllEncodings", "%1, as further up in the list").arg(what)
                            : what;
}

// Makes an entry through Encoding::withEncoding, taking its number as an unsigned 64-bit value.
// The title is translated too, because some titles, such as "ASCII with escapes", are words rather
// than names. Listing defaults to First, so only the entries that repeat an earlier encoding need
// to say Again.
Encoding platform(quint64 number, const char *title, const char *what, Listing listing = First)
{
    // The title and the second line are translated here, at the time the catalogue is built, not
    // each time an entry is shown.
    return Encoding::withEncoding(number, translated(title), detail(what, listing));
}

// Works like platform, but hands the number to Encoding::withCFEncoding and takes it as a signed
// 64-bit value. Which of the two helpers an entry uses decides which Encoding constructor receives
// its number, so moving an entry from one helper to the other changes the call that makes it, even
// when the number stays the same.
Encoding cf(qint64 number, const char *title, const char *what, Listing listing = First)
{
    // The same title and second-line handling as in platform, so entries from both helpers read
    // alike in the list.
    return Encoding::withCFEncoding(number, translated(title), detail(what, listing));
}

// Lists 147 entries, matching AllEncodings::kCount, and the trailing number on each entry is its
// position. A new encoding can only be appended after entry 146, with kCount raised to match;
// inserting, removing or reordering entries shifts every later position and changes what the
// stored choices point to. Some encodings appear more than once. For example, Big5 is listed at
// 22, 96 and 135, and UTF-16 at 7 and 14, with Again on each later listing.
QList<Encoding> buildCatalogue()
{
    // The position of an entry is the stored choice of users: this order must never change. Titles
    // are the names people know the encodings by; the same encoding has the same title wherever it
    // is listed, and its later listings say so on their second line.
    return {
        platform(4, "UTF-8", QT_TRANSLATE_NOOP("AllEncodings", "Unicode, the usual choice")), // 0
        platform(1, "ASCII", QT_TRANSLATE_NOOP("AllEncodings", "English letters only, no accents")), // 1
        platform(2, "NeXTSTEP", QT_TRANSLATE_NOOP("AllEncodings", "Western European, NeXT computers")), // 2
        platform(3, "EUC-JP", QT_TRANSLATE_NOOP("AllEncodings", "Japanese")), // 3
        platform(6, "Symbol", QT_TRANSLATE_NOOP("AllEncodings", "Greek letters and mathematical signs")), // 4
        platform(7, QT_TRANSLATE_NOOP("AllEncodings", "ASCII with escapes"), // 5
            QT_TRANSLATE_NOOP("AllEncodings", "Other characters as Unicode numbers")),
        platform(8, "Shift_JIS", QT_TRANSLATE_NOOP("AllEncodings", "Japanese")), // 6
        platform(10, "UTF-16", QT_TRANSLATE_NOOP("AllEncodings", "Unicode, two or four bytes a character")), // 7
        platform(11, "Windows-1251", QT_TRANSLATE_NOOP("AllEncodings", "Cyrillic")), // 8
        platform(12, "Windows-1252", QT_TRANSLATE_NOOP("AllEncodings", "Western European")), // 9
        platform(13, "Windows-1253", QT_TRANSLATE_NOOP("AllEncodings", "Greek")), // 10
        platform(14, "Windows-1254", QT_TRANSLATE_NOOP("AllEncodings", "Turkish")), // 11
        platform(15, "Windows-1250", QT_TRANSLATE_NOOP("AllEncodings", "Central European")), // 12
        platform(21, "ISO-2022-JP", QT_TRANSLATE_NOOP("AllEncodings", "Japanese, for e-mail")), // 13
        platform(10, "UTF-16", // 14
            QT_TRANSLATE_NOOP("AllEncodings", "Unicode, two or four bytes a character"), Again),
        platform(0x90000100, "UTF-16BE", QT_TRANSLATE_NOOP("AllEncodings", "Unicode, big-endian")), // 15
        platform(0x94000100, "UTF-16LE", QT_TRANSLATE_NOOP("AllEncodings", "Unicode, little-endian")), // 16
        platform(0x8C000100, "UTF-32", QT_TRANSLATE_NOOP("AllEncodings", "Unicode, four bytes a character")), // 17
        platform(0x98000100, "UTF-32BE", QT_TRANSLATE_NOOP("AllEncodings", "Unicode, four bytes, big-endian")), // 18
        platform(0x9C000100, "UTF-32LE", QT_TRANSLATE_NOOP("AllEncodings", "Unicode, four bytes, little-endian")), // 19
        cf(0x0001, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Japanese"), // 20
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0002, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Traditional Chinese"), // 21
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0423, "Big5", QT_TRANSLATE_NOOP("AllEncodings", "Traditional Chinese")), // 22
        cf(0x0003, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Korean"), // 23
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0004, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Arabic"), // 24
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0005, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Hebrew"), // 25
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0006, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Greek"), // 26
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0007, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Cyrillic"), // 27
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0009, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Devanagari"), // 28
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x000A, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Gurmukhi"), // 29
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x000B, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Gujarati"), // 30
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x000C, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Oriya"), // 31
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x000D, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Bengali"), // 32
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x000E, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Tamil"), // 33
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x000F, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Telugu"), // 34
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0010, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Kannada"), // 35
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0011, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Malayalam"), // 36
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0012, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Sinhala"), // 37
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0013, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Burmese"), // 38
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0014, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Khmer"), // 39
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0015, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Thai"), // 40
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0016, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Lao"), // 41
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0017, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Georgian"), // 42
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0018, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Armenian"), // 43
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0019, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Simplified Chinese"), // 44
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x001A, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Tibetan"), // 45
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x001B, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Mongolian"), // 46
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x001C, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Ethiopic"), // 47
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x001D, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Central European"), // 48
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x001E, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Vietnamese"), // 49
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x001F, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Extended Arabic"), // 50
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0021, "Symbol", QT_TRANSLATE_NOOP("AllEncodings", "Greek letters and mathematical signs"), Again), // 51
        cf(0x0022, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Dingbats"), // 52
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0024, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Croatian"), // 53
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0025, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Icelandic"), // 54
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0026, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Romanian"), // 55
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0027, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Celtic"), // 56
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0028, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Gaelic"), // 57
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x008C, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Farsi"), // 58
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x0098, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Ukrainian"), // 59
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x00EC, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Inuit"), // 60
            QT_TRANSLATE_NOOP("AllEncodings", "Classic Mac OS")),
        cf(0x00FC, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS VT100"), // 61
            QT_TRANSLATE_NOOP("AllEncodings", "Terminal characters, classic Mac OS")),
        platform(5, "ISO-8859-1", QT_TRANSLATE_NOOP("AllEncodings", "Western European (Latin-1)")), // 62
        platform(9, "ISO-8859-2", QT_TRANSLATE_NOOP("AllEncodings", "Central European (Latin-2)")), // 63
        cf(0x0203, "ISO-8859-3", QT_TRANSLATE_NOOP("AllEncodings", "South European (Latin-3)")), // 64
        cf(0x0204, "ISO-8859-4", QT_TRANSLATE_NOOP("AllEncodings", "North European (Latin-4)")), // 65
        cf(0x0209, "ISO-8859-9", QT_TRANSLATE_NOOP("AllEncodings", "Turkish (Latin-5)")), // 66
        cf(0x020A, "ISO-8859-10", QT_TRANSLATE_NOOP("AllEncodings", "Nordic (Latin-6)")), // 67
        cf(0x020D, "ISO-8859-13", QT_TRANSLATE_NOOP("AllEncodings", "Baltic (Latin-7)")), // 68
        cf(0x020E, "ISO-8859-14", QT_TRANSLATE_NOOP("AllEncodings", "Celtic (Latin-8)")), // 69
        cf(0x020F, "ISO-8859-15", // 70
            QT_TRANSLATE_NOOP("AllEncodings", "Western European with the euro sign (Latin-9)")),
        cf(0x0205, "ISO-8859-5", QT_TRANSLATE_NOOP("AllEncodings", "Cyrillic")), // 71
        cf(0x0206, "ISO-8859-6", QT_TRANSLATE_NOOP("AllEncodings", "Arabic")), // 72
        cf(0x0207, "ISO-8859-7", QT_TRANSLATE_NOOP("AllEncodings", "Greek")), // 73
        cf(0x0208, "ISO-8859-8", QT_TRANSLATE_NOOP("AllEncodings", "Hebrew")), // 74
        cf(0x020B, "ISO-8859-11", QT_TRANSLATE_NOOP("AllEncodings", "Thai")), // 75
        cf(0x0400, "IBM437", QT_TRANSLATE_NOOP("AllEncodings", "DOS, US English")), // 76
        cf(0x0405, "IBM737", QT_TRANSLATE_NOOP("AllEncodings", "DOS, Greek")), // 77
        cf(0x0406, "IBM775", QT_TRANSLATE_NOOP("AllEncodings", "DOS, Baltic")), // 78
        cf(0x0410, "IBM850", QT_TRANSLATE_NOOP("AllEncodings", "DOS, Western European")), // 79
        cf(0x0411, "IBM851", QT_TRANSLATE_NOOP("AllEncodings", "DOS, Greek (older)")), // 80
        cf(0x0412, "IBM852", QT_TRANSLATE_NOOP("AllEncodings", "DOS, Central European")), // 81
        cf(0x0413, "IBM855", QT_TRANSLATE_NOOP("AllEncodings", "DOS, Cyrillic")), // 82
        cf(0x0414, "IBM857", QT_TRANSLATE_NOOP("AllEncodings", "DOS, Turkish")), // 83
        cf(0x0415, "IBM860", QT_TRANSLATE_NOOP("AllEncodings", "DOS, Portuguese")), // 84
        cf(0x0416, "IBM861", QT_TRANSLATE_NOOP("AllEncodings", "DOS, Icelandic")), // 85
        cf(0x0417, "IBM862", QT_TRANSLATE_NOOP("AllEncodings", "DOS, Hebrew")), // 86
        cf(0x0418, "IBM863", QT_TRANSLATE_NOOP("AllEncodings", "DOS, Canadian French")), // 87
        cf(0x0419, "IBM864", QT_TRANSLATE_NOOP("AllEncodings", "DOS, Arabic")), // 88
        cf(0x041A, "IBM865", QT_TRANSLATE_NOOP("AllEncodings", "DOS, Nordic")), // 89
        cf(0x041B, "IBM866", QT_TRANSLATE_NOOP("AllEncodings", "DOS, Russian")), // 90
        cf(0x041C, "IBM869", QT_TRANSLATE_NOOP("AllEncodings", "DOS, Modern Greek")), // 91
        cf(0x041D, "Windows-874", QT_TRANSLATE_NOOP("AllEncodings", "Thai")), // 92
        cf(0x0420, "Windows-932", QT_TRANSLATE_NOOP("AllEncodings", "Japanese, the Windows form of Shift_JIS")), // 93
        cf(0x0421, "GBK", QT_TRANSLATE_NOOP("AllEncodings", "Simplified Chinese")), // 94
        cf(0x0422, "Windows-949", QT_TRANSLATE_NOOP("AllEncodings", "Korean")), // 95
        cf(0x0423, "Big5", QT_TRANSLATE_NOOP("AllEncodings", "Traditional Chinese"), Again), // 96
        cf(0x0501, "Windows-1250", QT_TRANSLATE_NOOP("AllEncodings", "Central European"), Again), // 97
        cf(0x0502, "Windows-1251", QT_TRANSLATE_NOOP("AllEncodings", "Cyrillic"), Again), // 98
        cf(0x0503, "Windows-1253", QT_TRANSLATE_NOOP("AllEncodings", "Greek"), Again), // 99
        cf(0x0504, "Windows-1254", QT_TRANSLATE_NOOP("AllEncodings", "Turkish"), Again), // 100
        cf(0x0505, "Windows-1255", QT_TRANSLATE_NOOP("AllEncodings", "Hebrew")), // 101
        cf(0x0506, "Windows-1256", QT_TRANSLATE_NOOP("AllEncodings", "Arabic")), // 102
        cf(0x0507, "Windows-1257", QT_TRANSLATE_NOOP("AllEncodings", "Baltic")), // 103
        cf(0x0508, "Windows-1258", QT_TRANSLATE_NOOP("AllEncodings", "Vietnamese")), // 104
        cf(0x0510, "Johab", QT_TRANSLATE_NOOP("AllEncodings", "Korean")), // 105
        cf(0x0601, "ANSEL", QT_TRANSLATE_NOOP("AllEncodings", "Latin letters of library catalogues")), // 106
        cf(0x0620, "JIS X 0201-1976", QT_TRANSLATE_NOOP("AllEncodings", "Japanese, character set only")), // 107
        cf(0x0621, "JIS X 0208-1983", QT_TRANSLATE_NOOP("AllEncodings", "Japanese, character set only")), // 108
        cf(0x0622, "JIS X 0208-1990", QT_TRANSLATE_NOOP("AllEncodings", "Japanese, character set only")), // 109
        cf(0x0623, "JIS X 0212-1990", // 110
            QT_TRANSLATE_NOOP("AllEncodings", "Japanese supplement, character set only")),
        cf(0x0624, "JIS C 6226-1978", QT_TRANSLATE_NOOP("AllEncodings", "Japanese, character set only")), // 111
        cf(0x0628, "Shift_JISX0213", // 112
            QT_TRANSLATE_NOOP("AllEncodings", "Japanese, with the characters of JIS X 0213")),
        cf(0x0629, QT_TRANSLATE_NOOP("AllEncodings", "Shift_JISX0213, row and cell"), // 113
            QT_TRANSLATE_NOOP("AllEncodings", "Japanese, as row and cell numbers")),
        cf(0x0630, "GB 2312-80", QT_TRANSLATE_NOOP("AllEncodings", "Simplified Chinese, character set only")), // 114
        cf(0x0631, "GBK", QT_TRANSLATE_NOOP("AllEncodings", "Simplified Chinese"), Again), // 115
        cf(0x0632, "GB18030", QT_TRANSLATE_NOOP("AllEncodings", "Simplified Chinese, all of Unicode")), // 116
        cf(0x0640, "Windows-949", QT_TRANSLATE_NOOP("AllEncodings", "Korean"), Again), // 117
        cf(0x0641, "Johab", QT_TRANSLATE_NOOP("AllEncodings", "Korean"), Again), // 118
        cf(0x0651, QT_TRANSLATE_NOOP("AllEncodings", "CNS 11643-1992, plane 1"), // 119
            QT_TRANSLATE_NOOP("AllEncodings", "Traditional Chinese, character set only")),
        cf(0x0652, QT_TRANSLATE_NOOP("AllEncodings", "CNS 11643-1992, plane 2"), // 120
            QT_TRANSLATE_NOOP("AllEncodings", "Traditional Chinese, character set only")),
        cf(0x0653, QT_TRANSLATE_NOOP("AllEncodings", "CNS 11643-1992, plane 3"), // 121
            QT_TRANSLATE_NOOP("AllEncodings", "Traditional Chinese, character set only")),
        cf(0x0820, "ISO-2022-JP", QT_TRANSLATE_NOOP("AllEncodings", "Japanese, for e-mail"), Again), // 122
        cf(0x0821, "ISO-2022-JP-2", // 123
            QT_TRANSLATE_NOOP("AllEncodings", "Japanese and other languages, for e-mail")),
        cf(0x0822, "ISO-2022-JP-1", // 124
            QT_TRANSLATE_NOOP("AllEncodings", "Japanese with its supplement, for e-mail")),
        cf(0x0823, "ISO-2022-JP-3", // 125
            QT_TRANSLATE_NOOP("AllEncodings", "Japanese with the characters of JIS X 0213, for e-mail")),
        cf(0x0830, "ISO-2022-CN", QT_TRANSLATE_NOOP("AllEncodings", "Chinese, for e-mail")), // 126
        cf(0x0831, "ISO-2022-CN-EXT", // 127
            QT_TRANSLATE_NOOP("AllEncodings", "Chinese with more characters, for e-mail")),
        cf(0x0840, "ISO-2022-KR", QT_TRANSLATE_NOOP("AllEncodings", "Korean, for e-mail")), // 128
        cf(0x0920, "EUC-JP", QT_TRANSLATE_NOOP("AllEncodings", "Japanese"), Again), // 129
        cf(0x0930, "EUC-CN", QT_TRANSLATE_NOOP("AllEncodings", "Simplified Chinese (GB 2312)")), // 130
        cf(0x0931, "EUC-TW", QT_TRANSLATE_NOOP("AllEncodings", "Traditional Chinese")), // 131
        cf(0x0940, "EUC-KR", QT_TRANSLATE_NOOP("AllEncodings", "Korean")), // 132
        cf(0x0A01, "Shift_JIS", QT_TRANSLATE_NOOP("AllEncodings", "Japanese"), Again), // 133
        cf(0x0A02, "KOI8-R", QT_TRANSLATE_NOOP("AllEncodings", "Russian")), // 134
        cf(0x0A03, "Big5", QT_TRANSLATE_NOOP("AllEncodings", "Traditional Chinese"), Again), // 135
        cf(0x0A04, QT_TRANSLATE_NOOP("AllEncodings", "Mac OS Roman in Latin-1 order"), // 136
            QT_TRANSLATE_NOOP("AllEncodings", "Western European")),
        cf(0x0A05, "HZ-GB-2312", QT_TRANSLATE_NOOP("AllEncodings", "Simplified Chinese, for e-mail and news")), // 137
        cf(0x0A06, "Big5-HKSCS", // 138
            QT_TRANSLATE_NOOP("AllEncodings", "Traditional Chinese, with Hong Kong's characters")),
        cf(0x0A07, "VISCII", QT_TRANSLATE_NOOP("AllEncodings", "Vietnamese")), // 139
        cf(0x0A08, "KOI8-U", QT_TRANSLATE_NOOP("AllEncodings", "Ukrainian")), // 140
        cf(0x0A09, "Big5-E", QT_TRANSLATE_NOOP("AllEncodings", "Traditional Chinese, Taiwan's extension")), // 141
        cf(0x0B02, QT_TRANSLATE_NOOP("AllEncodings", "NeXTSTEP Japanese"), // 142
            QT_TRANSLATE_NOOP("AllEncodings", "Japanese, NeXT computers")),
        cf(0x0C01, "EBCDIC US", QT_TRANSLATE_NOOP("AllEncodings", "IBM mainframes")), // 143
        cf(0x0C02, "EBCDIC 037", QT_TRANSLATE_NOOP("AllEncodings", "IBM mainframes, US and Canada")), // 144
        cf(0x4000100, "UTF-7", QT_TRANSLATE_NOOP("AllEncodings", "Unicode, for e-mail")), // 145
        cf(0x0A10, QT_TRANSLATE_NOOP("AllEncodings", "UTF-7 for IMAP"), // 146
            QT_TRANSLATE_NOOP("AllEncodings", "Unicode, for mail folder names")),
    };
}

} // namespace

// Returns a reference to the single list, so every caller shares the same entries and no copy is
// made per call.
const QList<Encoding> &AllEncodings::encodings()
{
    // A function-local static is initialised once, safely against concurrent first use.
    static const QList<Encoding> catalogue = buildCatalogue();
    // The first caller builds the list. Every later call returns the same object, whose texts stay
    // as they were translated at that first call.
    return catalogue;
}

// Scans the list from position 0 with QList::indexOf, which compares entries with Encoding's
// operator==, so each call walks up to all 147 entries. Where a later entry compares equal to an
// earlier one, the earlier position is returned, and the later position is never produced here.
int AllEncodings::storedPosition(const Encoding &entry)
{
    // indexOf gives a qsizetype; with 147 entries the narrowing to int loses nothing, and its -1
    // for an entry that is not found passes through unchanged.
    return int(encodings().indexOf(entry));
}
