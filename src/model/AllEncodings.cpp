#include "model/AllEncodings.h"

namespace {

Encoding platform(quint64 number, const char *desc, const char *subtitle)
{
    return Encoding::withEncoding(number, QString::fromUtf8(desc), QString::fromUtf8(subtitle));
}

Encoding cf(qint64 number, const char *desc, const char *subtitle)
{
    return Encoding::withCFEncoding(number, QString::fromUtf8(desc), QString::fromUtf8(subtitle));
}

QList<Encoding> buildCatalogue()
{
    // The position of an entry is the stored choice of users: this order must never change.
    return {
        platform(4, "UTF8", "Default"), // 0
        platform(1, "Ascii", "0..127 only"), // 1
        platform(2, "NextStep", ""), // 2
        platform(3, "JapaneseEUC", ""), // 3
        platform(6, "Symbol", ""), // 4
        platform(7, "NonLossyASCII", ""), // 5
        platform(8, "ShiftJIS", "DOSJapanese"), // 6
        platform(10, "Unicode", ""), // 7
        platform(11, "WindowsCP1251", "Cyrillic"), // 8
        platform(12, "WindowsCP1252", "WinLatin1"), // 9
        platform(13, "WindowsCP1253", "Greek"), // 10
        platform(14, "WindowsCP1254", "Turkish"), // 11
        platform(15, "WindowsCP1250", "WinLatin2"), // 12
        platform(21, "ISO2022JP", "Japanese for e-mail"), // 13
        platform(10, "UTF16", "Unicode"), // 14
        platform(0x90000100, "UTF16BigEndian", ""), // 15
        platform(0x94000100, "UTF16LittleEndian", ""), // 16
        platform(0x8C000100, "UTF32", ""), // 17
        platform(0x98000100, "UTF32BigEndian", ""), // 18
        platform(0x9C000100, "UTF32LittleEndian", ""), // 19
        cf(0x0001, "MacJapanese", "Japanese"), // 20
        cf(0x0002, "MacChineseTraditional", "Chinese Traditional"), // 21
        cf(0x0423, "DOSChineseTraditional", "Chinese Traditional (code page 950)"), // 22
        cf(0x0003, "MacKorean", "Korean"), // 23
        cf(0x0004, "MacArabic", "Arabic"), // 24
        cf(0x0005, "MacHebrew", "Hebrew"), // 25
        cf(0x0006, "Greek", "Greek"), // 26
        cf(0x0007, "MacCyrillic", "Cyrillic"), // 27
        cf(0x0009, "MacDevanagari", ""), // 28
        cf(0x000A, "McGurmukhi", ""), // 29
        cf(0x000B, "MacGujarati", ""), // 30
        cf(0x000C, "MacOriya", ""), // 31
        cf(0x000D, "MacBengali", ""), // 32
        cf(0x000E, "MacTamil", ""), // 33
        cf(0x000F, "MacTelugu", ""), // 34
        cf(0x0010, "MacKannada", ""), // 35
        cf(0x0011, "MacMalayalam", ""), // 36
        cf(0x0012, "MacSinhalese", ""), // 37
        cf(0x0013, "MacBurmese", ""), // 38
        cf(0x0014, "MacKhmer", ""), // 39
        cf(0x0015, "MacThai", ""), // 40
        cf(0x0016, "MacLaotian", ""), // 41
        cf(0x0017, "MacGeorgian", ""), // 42
        cf(0x0018, "MacArmenian", ""), // 43
        cf(0x0019, "MacChineseSimp", ""), // 44
        cf(0x001A, "MacTibetan", ""), // 45
        cf(0x001B, "MacMongolian", ""), // 46
        cf(0x001C, "MacEthiopic", ""), // 47
        cf(0x001D, "MacCentralEurRoman", ""), // 48
        cf(0x001E, "MacVietnamese", ""), // 49
        cf(0x001F, "MacExtArabic", ""), // 50
        cf(0x0021, "MacSymbol", ""), // 51
        cf(0x0022, "MacDingbats", ""), // 52
        cf(0x0024, "MacCroatian", ""), // 53
        cf(0x0025, "MacIcelandic", ""), // 54
        cf(0x0026, "MacRomanian", ""), // 55
        cf(0x0027, "MacCeltic", ""), // 56
        cf(0x0028, "MacGaelic", ""), // 57
        cf(0x008C, "MacFarsi", ""), // 58
        cf(0x0098, "MacUkrainian", "Uses script code 7"), // 59
        cf(0x00EC, "MacInuit", "Uses script code 32"), // 60
        cf(0x00FC, "MacVT100", "VT100/102 font from Comm Toolbox"), // 61
        platform(5, "ISOLatin1", ""), // 62
        platform(9, "ISOLatin2", "ISO 8859-2"), // 63
        cf(0x0203, "ISOLatin3", "ISO 8859-3"), // 64
        cf(0x0204, "ISOLatin4", "ISO 8859-4"), // 65
        cf(0x0209, "ISOLatin5", "ISO 8859-9"), // 66
        cf(0x020A, "ISOLatin6", "ISO 8859-10"), // 67
        cf(0x020D, "ISOLatin7", "ISO 8859-13"), // 68
        cf(0x020E, "ISOLatin8", "ISO 8859-14"), // 69
        cf(0x020F, "ISOLatin9", "ISO 8859-15"), // 70
        cf(0x0205, "isoLatinCyrillic", ""), // 71
        cf(0x0206, "isoLatinArabic", ""), // 72
        cf(0x0207, "isoLatinGreek", "ISO 8859-7"), // 73
        cf(0x0208, "isoLatinHebrew", "ISO 8859-8"), // 74
        cf(0x020B, "isoLatinThai", "ISO 8859-11"), // 75
        cf(0x0400, "dosLatinUS", "code page 437"), // 76
        cf(0x0405, "dosGreek", "code page 737 (formerly code page 437G)"), // 77
        cf(0x0406, "dosBalticRim", "code page 775"), // 78
        cf(0x0410, "dosLatin1", "code page 850"), // 79
        cf(0x0411, "dosGreek1", "code page 851"), // 80
        cf(0x0412, "dosLatin2", "code page 852, Slavic"), // 81
        cf(0x0413, "dosCyrillic", "code page 855, IBM Cyrillic"), // 82
        cf(0x0414, "dosTurkish", "code page 857, IBM Turkish"), // 83
        cf(0x0415, "dosPortuguese", "code page 860"), // 84
        cf(0x0416, "dosIcelandic", "code page 861"), // 85
        cf(0x0417, "dosHebrew", "code page 862"), // 86
        cf(0x0418, "dosCanadianFrench", "code page 863"), // 87
        cf(0x0419, "dosArabic", "code page 864"), // 88
        cf(0x041A, "dosNordic", "code page 865"), // 89
        cf(0x041B, "dosRussian", "code page 866"), // 90
        cf(0x041C, "dosGreek2", "code page 869, IBM Modern Greek"), // 91
        cf(0x041D, "dosThai", "code page 874"), // 92
        cf(0x0420, "dosJapanese", "code page 932"), // 93
        cf(0x0421, "dosChineseSimplif", "code page 936"), // 94
        cf(0x0422, "dosKorean", "code page 949"), // 95
        cf(0x0423, "dosChineseTrad", "code page 950"), // 96
        cf(0x0501, "windowsLatin2", "code page 1250, Central Europe"), // 97
        cf(0x0502, "windowsCyrillic", "code page 1251, Slavic Cyrillic"), // 98
        cf(0x0503, "windowsGreek", "code page 1253"), // 99
        cf(0x0504, "windowsLatin5", "code page 1254, Turkish"), // 100
        cf(0x0505, "windowsHebrew", "code page 1255"), // 101
        cf(0x0506, "windowsArabic", "code page 1256"), // 102
        cf(0x0507, "windowsBalticRim", "code page 1257"), // 103
        cf(0x0508, "windowsVietnamese", "code page 1258"), // 104
        cf(0x0510, "windowsKoreanJohab", "code page 1361"), // 105
        cf(0x0601, "ANSEL", "ANSEL (ANSI Z39.47)"), // 106
        cf(0x0620, "JIS_X0201_76", ""), // 107
        cf(0x0621, "JIS_X0208_83", ""), // 108
        cf(0x0622, "JIS_X0208_90", ""), // 109
        cf(0x0623, "JIS_X0212_90", ""), // 110
        cf(0x0624, "JIS_C6226_78", ""), // 111
        cf(0x0628, "shiftJIS_X0213", "Shift-JIS format encoding of JIS X0213 planes 1 and 2"), // 112
        cf(0x0629, "shiftJIS_X0213_MenKuTen", ""), // 113
        cf(0x0630, "GB_2312_80", ""), // 114
        cf(0x0631, "GBK_95", ""), // 115
        cf(0x0632, "GB_18030_2000", ""), // 116
        cf(0x0640, "KSC_5601_87", ""), // 117
        cf(0x0641, "ksc_5601_92_Johab", ""), // 118
        cf(0x0651, "CNS_11643_92_P1", ""), // 119
        cf(0x0652, "CNS_11643_92_P2", ""), // 120
        cf(0x0653, "CNS_11643_92_P3", ""), // 121
        cf(0x0820, "ISO_2022_JP", ""), // 122
        cf(0x0821, "ISO_2022_JP_2", ""), // 123
        cf(0x0822, "ISO_2022_JP_1", ""), // 124
        cf(0x0823, "ISO_2022_JP_3", ""), // 125
        cf(0x0830, "ISO_2022_CN", ""), // 126
        cf(0x0831, "ISO_2022_CN_EXT", ""), // 127
        cf(0x0840, "ISO_2022_KR", ""), // 128
        cf(0x0920, "EUC_JP", ""), // 129
        cf(0x0930, "EUC_CN", ""), // 130
        cf(0x0931, "EUC_TW", ""), // 131
        cf(0x0940, "EUC_KR", ""), // 132
        cf(0x0A01, "shiftJIS", "plain Shift-JIS"), // 133
        cf(0x0A02, "KOI8_R", "Russian internet standard"), // 134
        cf(0x0A03, "big5", "Big-5 (has variants)"), // 135
        cf(0x0A04, "macRomanLatin1", ""), // 136
        cf(0x0A05, "HZ_GB_2312", "Chinese mail & news"), // 137
        cf(0x0A06, "big5_HKSCS_1999", "Big-5 with Hong Kong special char set supplement"), // 138
        cf(0x0A07, "VISCII", "RFC 1456, Vietnamese"), // 139
        cf(0x0A08, "KOI8_U", "Ukrainian"), // 140
        cf(0x0A09, "big5_E", "Taiwan Big-5E standard"), // 141
        cf(0x0B02, "nextStepJapanese", ""), // 142
        cf(0x0C01, "EBCDIC_US", ""), // 143
        cf(0x0C02, "EBCDIC_CP037", ""), // 144
        cf(0x04000100, "UTF7", "unicode default + UTF7"), // 145
        cf(0x0A10, "UTF7_IMAP", "UTF-7 (IMAP folder variant)"), // 146
    };
}

} // namespace

const QList<Encoding> &AllEncodings::encodings()
{
    // A function-local static is initialised once, safely against concurrent first use.
    static const QList<Encoding> catalogue = buildCatalogue();
    return catalogue;
}

int AllEncodings::storedPosition(const Encoding &entry)
{
    return int(encodings().indexOf(entry));
}
