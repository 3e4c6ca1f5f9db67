#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <span>

/**
 * What the text of a subtitle in a language looks like, for telling a right reading of its bytes
 * from a wrong one: the letters beyond ASCII that the language uses (most frequent first), how many
 * of its letters are beyond ASCII, the encodings its files come in, and the names a file name or a
 * hint gives it.
 */
namespace TextLanguages {

enum class Kind {
    /** Letters of an alphabet (Latin, Cyrillic, Greek, Hebrew, Arabic, Thai). */
    Alphabet,
    /** Han characters, simplified or traditional. */
    Chinese,
    /** Kana and kanji. */
    Japanese,
    /** Hangul syllables. */
    Korean,
};

struct Profile
{
    /** The subtitle service's three-letter code; several profiles may share one ("scc": Cyrillic, Latin). */
    const char *code;
    /** The names of the language in hints and file names, lower case, separated by spaces. */
    const char *tags;
    Kind kind;
    /**
     * Alphabet: the letters beyond ASCII, lower case, most frequent first. Chinese, Japanese and
     * Korean: the most common characters, in no order.
     */
    const char16_t *letters;
    /** Alphabet: the share of non-ASCII letters among all letters of ordinary text. */
    double nonAsciiShare;
    /** Catalogue positions of the encodings the language's files come in, most usual first; -1 ends. */
    int positions[8];
};

/** Every profile. */
std::span<const Profile> profiles();

/** The profiles (indices into profiles()) that a code or name names: "rus", "ru", "Russian", "pob"; case ignored. */
QList<int> profilesNamed(QStringView tag);

/**
 * The profiles a file name names: a language's name anywhere ("Film.Czech.srt"), its codes among
 * the last three words before the extension ("film.cze.srt", "Film.2010.RUS.srt"), two-letter codes at
 * the very end ("Film_RU.srt", "film.pt-br.srt").
 * Most likely first, without repeats.
 */
QList<int> profilesInFileName(const QString &fileName);

} // namespace TextLanguages
