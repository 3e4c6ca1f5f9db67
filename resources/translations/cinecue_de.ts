<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AlertState</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>AllEncodings</name>
    <message>
        <source>%1, as further up in the list</source>
        <translation>%1, wie weiter oben in der Liste</translation>
    </message>
    <message>
        <source>Unicode, the usual choice</source>
        <translation>Unicode, die übliche Wahl</translation>
    </message>
    <message>
        <source>English letters only, no accents</source>
        <translation>Nur englische Buchstaben, ohne Akzente</translation>
    </message>
    <message>
        <source>Western European, NeXT computers</source>
        <translation>Westeuropäisch, NeXT-Computer</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japanisch</translation>
    </message>
    <message>
        <source>Greek letters and mathematical signs</source>
        <translation>Griechische Buchstaben und mathematische Zeichen</translation>
    </message>
    <message>
        <source>ASCII with escapes</source>
        <translation>ASCII mit Escapes</translation>
    </message>
    <message>
        <source>Other characters as Unicode numbers</source>
        <translation>Andere Zeichen als Unicode-Nummern</translation>
    </message>
    <message>
        <source>Unicode, two or four bytes a character</source>
        <translation>Unicode, zwei oder vier Bytes je Zeichen</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>Kyrillisch</translation>
    </message>
    <message>
        <source>Western European</source>
        <translation>Westeuropäisch</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Griechisch</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Türkisch</translation>
    </message>
    <message>
        <source>Central European</source>
        <translation>Mitteleuropäisch</translation>
    </message>
    <message>
        <source>Japanese, for e-mail</source>
        <translation>Japanisch, für E-Mail</translation>
    </message>
    <message>
        <source>Unicode, big-endian</source>
        <translation>Unicode, Big-Endian</translation>
    </message>
    <message>
        <source>Unicode, little-endian</source>
        <translation>Unicode, Little-Endian</translation>
    </message>
    <message>
        <source>Unicode, four bytes a character</source>
        <translation>Unicode, vier Bytes je Zeichen</translation>
    </message>
    <message>
        <source>Unicode, four bytes, big-endian</source>
        <translation>Unicode, vier Bytes, Big-Endian</translation>
    </message>
    <message>
        <source>Unicode, four bytes, little-endian</source>
        <translation>Unicode, vier Bytes, Little-Endian</translation>
    </message>
    <message>
        <source>Mac OS Japanese</source>
        <translation>Mac OS Japanisch</translation>
    </message>
    <message>
        <source>Classic Mac OS</source>
        <translation>Klassisches Mac OS</translation>
    </message>
    <message>
        <source>Mac OS Traditional Chinese</source>
        <translation>Mac OS Traditionelles Chinesisch</translation>
    </message>
    <message>
        <source>Traditional Chinese</source>
        <translation>Traditionelles Chinesisch</translation>
    </message>
    <message>
        <source>Mac OS Korean</source>
        <translation>Mac OS Koreanisch</translation>
    </message>
    <message>
        <source>Mac OS Arabic</source>
        <translation>Mac OS Arabisch</translation>
    </message>
    <message>
        <source>Mac OS Hebrew</source>
        <translation>Mac OS Hebräisch</translation>
    </message>
    <message>
        <source>Mac OS Greek</source>
        <translation>Mac OS Griechisch</translation>
    </message>
    <message>
        <source>Mac OS Cyrillic</source>
        <translation>Mac OS Kyrillisch</translation>
    </message>
    <message>
        <source>Mac OS Devanagari</source>
        <translation>Mac OS Devanagari</translation>
    </message>
    <message>
        <source>Mac OS Gurmukhi</source>
        <translation>Mac OS Gurmukhi</translation>
    </message>
    <message>
        <source>Mac OS Gujarati</source>
        <translation>Mac OS Gujarati</translation>
    </message>
    <message>
        <source>Mac OS Oriya</source>
        <translation>Mac OS Oriya</translation>
    </message>
    <message>
        <source>Mac OS Bengali</source>
        <translation>Mac OS Bengalisch</translation>
    </message>
    <message>
        <source>Mac OS Tamil</source>
        <translation>Mac OS Tamilisch</translation>
    </message>
    <message>
        <source>Mac OS Telugu</source>
        <translation>Mac OS Telugu</translation>
    </message>
    <message>
        <source>Mac OS Kannada</source>
        <translation>Mac OS Kannada</translation>
    </message>
    <message>
        <source>Mac OS Malayalam</source>
        <translation>Mac OS Malayalam</translation>
    </message>
    <message>
        <source>Mac OS Sinhala</source>
        <translation>Mac OS Singhalesisch</translation>
    </message>
    <message>
        <source>Mac OS Burmese</source>
        <translation>Mac OS Birmanisch</translation>
    </message>
    <message>
        <source>Mac OS Khmer</source>
        <translation>Mac OS Khmer</translation>
    </message>
    <message>
        <source>Mac OS Thai</source>
        <translation>Mac OS Thailändisch</translation>
    </message>
    <message>
        <source>Mac OS Lao</source>
        <translation>Mac OS Laotisch</translation>
    </message>
    <message>
        <source>Mac OS Georgian</source>
        <translation>Mac OS Georgisch</translation>
    </message>
    <message>
        <source>Mac OS Armenian</source>
        <translation>Mac OS Armenisch</translation>
    </message>
    <message>
        <source>Mac OS Simplified Chinese</source>
        <translation>Mac OS Vereinfachtes Chinesisch</translation>
    </message>
    <message>
        <source>Mac OS Tibetan</source>
        <translation>Mac OS Tibetisch</translation>
    </message>
    <message>
        <source>Mac OS Mongolian</source>
        <translation>Mac OS Mongolisch</translation>
    </message>
    <message>
        <source>Mac OS Ethiopic</source>
        <translation>Mac OS Äthiopisch</translation>
    </message>
    <message>
        <source>Mac OS Central European</source>
        <translation>Mac OS Mitteleuropäisch</translation>
    </message>
    <message>
        <source>Mac OS Vietnamese</source>
        <translation>Mac OS Vietnamesisch</translation>
    </message>
    <message>
        <source>Mac OS Extended Arabic</source>
        <translation>Mac OS Erweitertes Arabisch</translation>
    </message>
    <message>
        <source>Mac OS Dingbats</source>
        <translation>Mac OS Dingbats</translation>
    </message>
    <message>
        <source>Mac OS Croatian</source>
        <translation>Mac OS Kroatisch</translation>
    </message>
    <message>
        <source>Mac OS Icelandic</source>
        <translation>Mac OS Isländisch</translation>
    </message>
    <message>
        <source>Mac OS Romanian</source>
        <translation>Mac OS Rumänisch</translation>
    </message>
    <message>
        <source>Mac OS Celtic</source>
        <translation>Mac OS Keltisch</translation>
    </message>
    <message>
        <source>Mac OS Gaelic</source>
        <translation>Mac OS Gälisch</translation>
    </message>
    <message>
        <source>Mac OS Farsi</source>
        <translation>Mac OS Persisch</translation>
    </message>
    <message>
        <source>Mac OS Ukrainian</source>
        <translation>Mac OS Ukrainisch</translation>
    </message>
    <message>
        <source>Mac OS Inuit</source>
        <translation>Mac OS Inuktitut</translation>
    </message>
    <message>
        <source>Mac OS VT100</source>
        <translation>Mac OS VT100</translation>
    </message>
    <message>
        <source>Terminal characters, classic Mac OS</source>
        <translation>Terminalzeichen, klassisches Mac OS</translation>
    </message>
    <message>
        <source>Western European (Latin-1)</source>
        <translation>Westeuropäisch (Latin-1)</translation>
    </message>
    <message>
        <source>Central European (Latin-2)</source>
        <translation>Mitteleuropäisch (Latin-2)</translation>
    </message>
    <message>
        <source>South European (Latin-3)</source>
        <translation>Südeuropäisch (Latin-3)</translation>
    </message>
    <message>
        <source>North European (Latin-4)</source>
        <translation>Nordeuropäisch (Latin-4)</translation>
    </message>
    <message>
        <source>Turkish (Latin-5)</source>
        <translation>Türkisch (Latin-5)</translation>
    </message>
    <message>
        <source>Nordic (Latin-6)</source>
        <translation>Nordisch (Latin-6)</translation>
    </message>
    <message>
        <source>Baltic (Latin-7)</source>
        <translation>Baltisch (Latin-7)</translation>
    </message>
    <message>
        <source>Celtic (Latin-8)</source>
        <translation>Keltisch (Latin-8)</translation>
    </message>
    <message>
        <source>Western European with the euro sign (Latin-9)</source>
        <translation>Westeuropäisch mit dem Eurozeichen (Latin-9)</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Arabisch</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hebräisch</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>Thailändisch</translation>
    </message>
    <message>
        <source>DOS, US English</source>
        <translation>DOS, US-Englisch</translation>
    </message>
    <message>
        <source>DOS, Greek</source>
        <translation>DOS, Griechisch</translation>
    </message>
    <message>
        <source>DOS, Baltic</source>
        <translation>DOS, Baltisch</translation>
    </message>
    <message>
        <source>DOS, Western European</source>
        <translation>DOS, Westeuropäisch</translation>
    </message>
    <message>
        <source>DOS, Greek (older)</source>
        <translation>DOS, Griechisch (älter)</translation>
    </message>
    <message>
        <source>DOS, Central European</source>
        <translation>DOS, Mitteleuropäisch</translation>
    </message>
    <message>
        <source>DOS, Cyrillic</source>
        <translation>DOS, Kyrillisch</translation>
    </message>
    <message>
        <source>DOS, Turkish</source>
        <translation>DOS, Türkisch</translation>
    </message>
    <message>
        <source>DOS, Portuguese</source>
        <translation>DOS, Portugiesisch</translation>
    </message>
    <message>
        <source>DOS, Icelandic</source>
        <translation>DOS, Isländisch</translation>
    </message>
    <message>
        <source>DOS, Hebrew</source>
        <translation>DOS, Hebräisch</translation>
    </message>
    <message>
        <source>DOS, Canadian French</source>
        <translation>DOS, Kanadisches Französisch</translation>
    </message>
    <message>
        <source>DOS, Arabic</source>
        <translation>DOS, Arabisch</translation>
    </message>
    <message>
        <source>DOS, Nordic</source>
        <translation>DOS, Nordisch</translation>
    </message>
    <message>
        <source>DOS, Russian</source>
        <translation>DOS, Russisch</translation>
    </message>
    <message>
        <source>DOS, Modern Greek</source>
        <translation>DOS, Neugriechisch</translation>
    </message>
    <message>
        <source>Japanese, the Windows form of Shift_JIS</source>
        <translation>Japanisch, die Windows-Form von Shift_JIS</translation>
    </message>
    <message>
        <source>Simplified Chinese</source>
        <translation>Vereinfachtes Chinesisch</translation>
    </message>
    <message>
        <source>Korean</source>
        <translation>Koreanisch</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>Baltisch</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>Vietnamesisch</translation>
    </message>
    <message>
        <source>Latin letters of library catalogues</source>
        <translation>Lateinische Buchstaben von Bibliothekskatalogen</translation>
    </message>
    <message>
        <source>Japanese, character set only</source>
        <translation>Japanisch, nur der Zeichensatz</translation>
    </message>
    <message>
        <source>Japanese supplement, character set only</source>
        <translation>Japanische Ergänzung, nur der Zeichensatz</translation>
    </message>
    <message>
        <source>Japanese, with the characters of JIS X 0213</source>
        <translation>Japanisch, mit den Zeichen von JIS X 0213</translation>
    </message>
    <message>
        <source>Shift_JISX0213, row and cell</source>
        <translation>Shift_JISX0213, Zeile und Zelle</translation>
    </message>
    <message>
        <source>Japanese, as row and cell numbers</source>
        <translation>Japanisch, als Zeilen- und Zellennummern</translation>
    </message>
    <message>
        <source>Simplified Chinese, character set only</source>
        <translation>Vereinfachtes Chinesisch, nur der Zeichensatz</translation>
    </message>
    <message>
        <source>Simplified Chinese, all of Unicode</source>
        <translation>Vereinfachtes Chinesisch, mit ganz Unicode</translation>
    </message>
    <message>
        <source>CNS 11643-1992, plane 1</source>
        <translation>CNS 11643-1992, Ebene 1</translation>
    </message>
    <message>
        <source>Traditional Chinese, character set only</source>
        <translation>Traditionelles Chinesisch, nur der Zeichensatz</translation>
    </message>
    <message>
        <source>CNS 11643-1992, plane 2</source>
        <translation>CNS 11643-1992, Ebene 2</translation>
    </message>
    <message>
        <source>CNS 11643-1992, plane 3</source>
        <translation>CNS 11643-1992, Ebene 3</translation>
    </message>
    <message>
        <source>Japanese and other languages, for e-mail</source>
        <translation>Japanisch und weitere Sprachen, für E-Mail</translation>
    </message>
    <message>
        <source>Japanese with its supplement, for e-mail</source>
        <translation>Japanisch mit seiner Ergänzung, für E-Mail</translation>
    </message>
    <message>
        <source>Japanese with the characters of JIS X 0213, for e-mail</source>
        <translation>Japanisch mit den Zeichen von JIS X 0213, für E-Mail</translation>
    </message>
    <message>
        <source>Chinese, for e-mail</source>
        <translation>Chinesisch, für E-Mail</translation>
    </message>
    <message>
        <source>Chinese with more characters, for e-mail</source>
        <translation>Chinesisch mit mehr Zeichen, für E-Mail</translation>
    </message>
    <message>
        <source>Korean, for e-mail</source>
        <translation>Koreanisch, für E-Mail</translation>
    </message>
    <message>
        <source>Simplified Chinese (GB 2312)</source>
        <translation>Vereinfachtes Chinesisch (GB 2312)</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russisch</translation>
    </message>
    <message>
        <source>Mac OS Roman in Latin-1 order</source>
        <translation>Mac OS Roman in Latin-1-Anordnung</translation>
    </message>
    <message>
        <source>Simplified Chinese, for e-mail and news</source>
        <translation>Vereinfachtes Chinesisch, für E-Mail und News</translation>
    </message>
    <message>
        <source>Traditional Chinese, with Hong Kong&apos;s characters</source>
        <translation>Traditionelles Chinesisch, mit den Zeichen Hongkongs</translation>
    </message>
    <message>
        <source>Ukrainian</source>
        <translation>Ukrainisch</translation>
    </message>
    <message>
        <source>Traditional Chinese, Taiwan&apos;s extension</source>
        <translation>Traditionelles Chinesisch, Taiwans Erweiterung</translation>
    </message>
    <message>
        <source>NeXTSTEP Japanese</source>
        <translation>NeXTSTEP Japanisch</translation>
    </message>
    <message>
        <source>Japanese, NeXT computers</source>
        <translation>Japanisch, NeXT-Computer</translation>
    </message>
    <message>
        <source>IBM mainframes</source>
        <translation>IBM-Großrechner</translation>
    </message>
    <message>
        <source>IBM mainframes, US and Canada</source>
        <translation>IBM-Großrechner, USA und Kanada</translation>
    </message>
    <message>
        <source>Unicode, for e-mail</source>
        <translation>Unicode, für E-Mail</translation>
    </message>
    <message>
        <source>UTF-7 for IMAP</source>
        <translation>UTF-7 für IMAP</translation>
    </message>
    <message>
        <source>Unicode, for mail folder names</source>
        <translation>Unicode, für Namen von Mail-Ordnern</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: cinecue [OPTION]… [FILE | LINK]…</source>
        <translation>Aufruf: cinecue [OPTION]… [DATEI | LINK]…</translation>
    </message>
    <message>
        <source>Shows a film&apos;s subtitles on a second screen while the film plays elsewhere.</source>
        <translation>Zeigt die Untertitel eines Films auf einem zweiten Bildschirm, während der Film woanders läuft.</translation>
    </message>
    <message>
        <source>Subtitle files and web links are imported into the library, by the Cinecue that is already running if there is one.</source>
        <translation>Untertiteldateien und Weblinks werden in die Bibliothek importiert, von dem Cinecue, das schon läuft, falls es eines gibt.</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>  --play FILE          play FILE at once, outside the library</source>
        <translation>  --play DATEI         DATEI sofort abspielen, außerhalb der Bibliothek</translation>
    </message>
    <message>
        <source>  --listen-file AUDIO  listening to the film hears the recording AUDIO instead of the microphone</source>
        <translation>  --listen-file AUDIO  beim Zuhören auf den Film die Aufnahme AUDIO statt des Mikrofons hören</translation>
    </message>
    <message>
        <source>  --verbose            log lines also show what downloaded files and the services&apos; answers hold</source>
        <translation>  --verbose            Protokollzeilen zeigen auch, was heruntergeladene Dateien und die Antworten der Dienste enthalten</translation>
    </message>
    <message>
        <source>  -h, --help           show this help and end</source>
        <translation>  -h, --help           diese Hilfe zeigen und beenden</translation>
    </message>
    <message>
        <source>  -v, --version        show the version and end</source>
        <translation>  -v, --version        die Version zeigen und beenden</translation>
    </message>
</context>
<context>
    <name>CueStore</name>
    <message>
        <source>The subtitles hold a time that cannot be stored.</source>
        <translation>Die Untertitel enthalten eine Zeit, die sich nicht speichern lässt.</translation>
    </message>
</context>
<context>
    <name>EncodingListModel</name>
    <message>
        <source>Automatic (recommended)</source>
        <translation>Automatisch (empfohlen)</translation>
    </message>
    <message>
        <source>Finds each file&apos;s encoding</source>
        <translation>Findet die Kodierung jeder Datei</translation>
    </message>
</context>
<context>
    <name>FrameRateCorrection</name>
    <message>
        <source>No frame-rate correction</source>
        <translation>Keine Bildraten-Korrektur</translation>
    </message>
</context>
<context>
    <name>HintLabelController</name>
    <message>
        <source>Type a film&apos;s title</source>
        <translation>Gib den Titel eines Films ein</translation>
    </message>
</context>
<context>
    <name>ImportEncodingScreen</name>
    <message>
        <source>Import encoding</source>
        <translation>Import-Kodierung</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Search encodings</source>
        <translation>Kodierungen durchsuchen</translation>
    </message>
    <message>
        <source>Clear the search</source>
        <translation>Suche löschen</translation>
    </message>
</context>
<context>
    <name>InfoController</name>
    <message>
        <source>No web browser opened %1. Open the address in a browser to visit the page.</source>
        <translation>Kein Webbrowser hat %1 geöffnet. Öffne die Adresse in einem Browser, um die Seite zu besuchen.</translation>
    </message>
    <message>
        <source>No browser</source>
        <translation>Kein Browser</translation>
    </message>
</context>
<context>
    <name>InfoScreen</name>
    <message>
        <source>The maker&apos;s home page</source>
        <translation>Die Website des Herstellers</translation>
    </message>
    <message>
        <source>The subtitle service&apos;s home page</source>
        <translation>Die Website des Untertiteldienstes</translation>
    </message>
    <message>
        <source>Searching for subtitles</source>
        <translation>Untertitel suchen</translation>
    </message>
    <message>
        <source>Cinecue %1</source>
        <translation>Cinecue %1</translation>
    </message>
    <message>
        <source>Free software under the GNU General Public License, version 3.</source>
        <translation>Freie Software unter der GNU General Public License, Version 3.</translation>
    </message>
    <message>
        <source>Your subtitles and settings stay on this device, and Cinecue reports nothing about you. It asks OpenSubtitles for subtitles and OMDb for posters.</source>
        <translation>Deine Untertitel und Einstellungen bleiben auf diesem Gerät, und Cinecue meldet nichts über dich. Es fragt OpenSubtitles nach Untertiteln und OMDb nach Postern.</translation>
    </message>
</context>
<context>
    <name>LibraryController</name>
    <message>
        <source>The subtitles of “%1” cannot be played: their stored file is missing or holds no subtitles. Delete them and add them again.</source>
        <translation>Die Untertitel von „%1“ lassen sich nicht abspielen: Ihre gespeicherte Datei fehlt oder enthält keine Untertitel. Lösche sie und füge sie noch einmal hinzu.</translation>
    </message>
    <message>
        <source>Subtitle problem</source>
        <translation>Problem mit den Untertiteln</translation>
    </message>
    <message>
        <source>The list of your subtitles could not be read. A copy of it was kept beside it, as “%1”.</source>
        <translation>Die Liste deiner Untertitel ließ sich nicht lesen. Eine Kopie davon liegt daneben, als „%1“.</translation>
    </message>
    <message>
        <source>Library problem</source>
        <translation>Problem mit der Bibliothek</translation>
    </message>
    <message>
        <source>Recover puts back the subtitles whose files remain (%1).</source>
        <translation>„Wiederherstellen“ holt die Untertitel zurück, deren Dateien noch da sind (%1).</translation>
    </message>
    <message>
        <source>Not now</source>
        <translation>Jetzt nicht</translation>
    </message>
    <message>
        <source>Recover</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>The recovered subtitles</source>
        <translation>Die wiederhergestellten Untertitel</translation>
    </message>
    <message>
        <source>Subtitle files (%1)</source>
        <translation>Untertiteldateien (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>LibraryScreen</name>
    <message>
        <source>Library</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>No subtitles yet</source>
        <translation>Noch keine Untertitel</translation>
    </message>
    <message>
        <source>Importing</source>
        <translation>Wird importiert</translation>
    </message>
    <message>
        <source>Import subtitles</source>
        <translation>Untertitel importieren</translation>
    </message>
    <message>
        <source>Subtitles you download, and subtitle files you import or open with Cinecue, appear here.</source>
        <translation>Untertitel, die du herunterlädst, und Untertiteldateien, die du importierst oder mit Cinecue öffnest, erscheinen hier.</translation>
    </message>
    <message>
        <source>Read as…</source>
        <translation>Lesen als …</translation>
    </message>
    <message>
        <source>Read as… (stored before originals were kept)</source>
        <translation>Lesen als … (gespeichert, bevor Originale aufbewahrt wurden)</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>“%1” deleted</source>
        <translation>„%1“ gelöscht</translation>
    </message>
    <message>
        <source>%1 subtitles deleted</source>
        <translation>%1 Untertitel gelöscht</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
</context>
<context>
    <name>ListenController</name>
    <message>
        <source>Listening… %1</source>
        <translation>Hört zu … %1</translation>
    </message>
    <message>
        <source>Could not find where the film is</source>
        <translation>Die Stelle im Film wurde nicht gefunden</translation>
    </message>
    <message>
        <source>No microphone found</source>
        <translation>Kein Mikrofon gefunden</translation>
    </message>
    <message>
        <source>Cinecue may not use the microphone</source>
        <translation>Cinecue darf das Mikrofon nicht verwenden</translation>
    </message>
    <message>
        <source>No dialogue of these subtitles was heard clearly. The film may be too quiet or the room too noisy, or the subtitles may belong to another film. Nothing was changed.</source>
        <translation>Kein Dialog dieser Untertitel war deutlich zu hören. Vielleicht ist der Film zu leise oder der Raum zu laut, oder die Untertitel gehören zu einem anderen Film. Es wurde nichts geändert.</translation>
    </message>
    <message>
        <source>Connect a microphone and try again, or start with one of the start buttons.</source>
        <translation>Schließ ein Mikrofon an und versuch es noch einmal, oder starte mit einer der Starttasten.</translation>
    </message>
    <message>
        <source>Allow Cinecue to use the microphone in the system&apos;s settings, or start with one of the start buttons.</source>
        <translation>Erlaube Cinecue in den Systemeinstellungen, das Mikrofon zu verwenden, oder starte mit einer der Starttasten.</translation>
    </message>
    <message>
        <source>Locked at %1</source>
        <translation>Synchron bei %1</translation>
    </message>
    <message>
        <source>Locked at %1 · %2</source>
        <translation>Synchron bei %1 · %2</translation>
    </message>
    <message>
        <source>Connect a microphone and choose “Listen again” in the menu. The subtitles go on as before.</source>
        <translation>Schließ ein Mikrofon an und wähle im Menü „Noch einmal zuhören“. Die Untertitel laufen weiter wie bisher.</translation>
    </message>
    <message>
        <source>Allow Cinecue to use the microphone in the system&apos;s settings, then choose “Listen again” in the menu. The subtitles go on as before.</source>
        <translation>Erlaube Cinecue in den Systemeinstellungen, das Mikrofon zu verwenden, und wähle dann im Menü „Noch einmal zuhören“. Die Untertitel laufen weiter wie bisher.</translation>
    </message>
    <message>
        <source>Back in step at %1</source>
        <translation>Wieder synchron bei %1</translation>
    </message>
    <message>
        <source>Back in step at %1 · %2</source>
        <translation>Wieder synchron bei %1 · %2</translation>
    </message>
</context>
<context>
    <name>MainTabsScreen</name>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Library</source>
        <translation>Bibliothek</translation>
    </message>
    <message>
        <source>Import subtitles</source>
        <translation>Untertitel importieren</translation>
    </message>
</context>
<context>
    <name>NavigationStack</name>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
</context>
<context>
    <name>PlaybackAdjustments</name>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Resume at %1</source>
        <translation>Fortsetzen bei %1</translation>
    </message>
</context>
<context>
    <name>PlayerControlPanel</name>
    <message>
        <source>Previous subtitle</source>
        <translation>Vorheriger Untertitel</translation>
    </message>
    <message>
        <source>Subtitles earlier</source>
        <translation>Untertitel früher</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Subtitles later</source>
        <translation>Untertitel später</translation>
    </message>
    <message>
        <source>Next subtitle</source>
        <translation>Nächster Untertitel</translation>
    </message>
    <message>
        <source>Larger text</source>
        <translation>Größere Schrift</translation>
    </message>
    <message>
        <source>Smaller text</source>
        <translation>Kleinere Schrift</translation>
    </message>
    <message>
        <source>Red text</source>
        <translation>Rote Schrift</translation>
    </message>
    <message>
        <source>White text</source>
        <translation>Weiße Schrift</translation>
    </message>
    <message>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <source>Listen again</source>
        <translation>Noch einmal zuhören</translation>
    </message>
    <message>
        <source>Go to time…</source>
        <translation>Zu einer Zeit springen …</translation>
    </message>
    <message>
        <source>No sync shift (now %1)</source>
        <translation>Keine Verschiebung (jetzt %1)</translation>
    </message>
    <message>
        <source>Frame-rate correction</source>
        <translation>Bildraten-Korrektur</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Listen to the film</source>
        <translation>Dem Film zuhören</translation>
    </message>
    <message>
        <source>Follow the film</source>
        <translation>Dem Film folgen</translation>
    </message>
</context>
<context>
    <name>PlayerController</name>
    <message>
        <source>Are you sure?</source>
        <translation>Bist du sicher?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Love Cinecue? Please rate us.</source>
        <translation>Gefällt dir Cinecue? Bitte bewerte uns.</translation>
    </message>
    <message>
        <source>All subtitles have been shown.</source>
        <translation>Alle Untertitel wurden gezeigt.</translation>
    </message>
    <message>
        <source>The film has ended</source>
        <translation>Der Film ist zu Ende</translation>
    </message>
</context>
<context>
    <name>PlayerControls</name>
    <message>
        <source>Not now</source>
        <translation>Nicht jetzt</translation>
    </message>
    <message>
        <source>Rate now</source>
        <translation>Jetzt bewerten</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Stay</source>
        <translation>Bleiben</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>PlayerGoToTime</name>
    <message>
        <source>Go to time</source>
        <translation>Zu einer Zeit springen</translation>
    </message>
    <message>
        <source>Film time</source>
        <translation>Filmzeit</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>Springen</translation>
    </message>
    <message>
        <source>Type the film&apos;s time as hours, minutes and seconds, such as 01:02:13.</source>
        <translation>Gib die Zeit des Films in Stunden, Minuten und Sekunden ein, etwa 01:02:13.</translation>
    </message>
    <message>
        <source>Type the film&apos;s time now (HH:MM:SS).</source>
        <translation>Gib die jetzige Zeit des Films ein (HH:MM:SS).</translation>
    </message>
    <message>
        <source>HH:MM:SS</source>
        <translation>HH:MM:SS</translation>
    </message>
</context>
<context>
    <name>PlayerListenView</name>
    <message>
        <source>Let the film play where the device can hear its dialogue. This takes up to a minute and a half.</source>
        <translation>Lass den Film dort laufen, wo das Gerät seine Dialoge hören kann. Das dauert bis zu anderthalb Minuten.</translation>
    </message>
    <message>
        <source>Nothing is recorded: the sound is used on this device as it comes, then dropped.</source>
        <translation>Es wird nichts aufgenommen: Der Ton wird auf diesem Gerät verarbeitet, sobald er ankommt, und dann verworfen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Try again</source>
        <translation>Noch einmal versuchen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Follow the film</source>
        <translation>Dem Film folgen</translation>
    </message>
    <message>
        <source>Once in step, listens for a few seconds every minute to keep the subtitles with the film, also after a pause or a skip.</source>
        <translation>Sobald die Untertitel synchron sind, hört Cinecue jede Minute ein paar Sekunden zu und hält sie beim Film, auch nach einer Pause oder einem Sprung.</translation>
    </message>
</context>
<context>
    <name>PlayerScreen</name>
    <message>
        <source>Following the film</source>
        <translation>Folgt dem Film</translation>
    </message>
</context>
<context>
    <name>PlayerShiftButton</name>
    <message>
        <source>Press and hold for a whole second</source>
        <translation>Gedrückt halten für eine ganze Sekunde</translation>
    </message>
</context>
<context>
    <name>PlayerStartOverlay</name>
    <message>
        <source>Start with the film</source>
        <translation>Mit dem Film starten</translation>
    </message>
    <message>
        <source>Press together with the film&apos;s first frame</source>
        <translation>Gleichzeitig mit dem ersten Bild des Films drücken</translation>
    </message>
    <message>
        <source>Start at the first subtitle</source>
        <translation>Beim ersten Untertitel starten</translation>
    </message>
    <message>
        <source>Show the first subtitle now</source>
        <translation>Den ersten Untertitel jetzt zeigen</translation>
    </message>
    <message>
        <source>Listen to the film</source>
        <translation>Dem Film zuhören</translation>
    </message>
    <message>
        <source>Cinecue hears the film and starts at the right moment</source>
        <translation>Cinecue hört den Film und startet im richtigen Moment</translation>
    </message>
    <message>
        <source>Continue where you stopped last time</source>
        <translation>Dort weitermachen, wo du zuletzt aufgehört hast</translation>
    </message>
</context>
<context>
    <name>PlayerTimeStrip</name>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
</context>
<context>
    <name>PlayerWindow</name>
    <message>
        <source>Cinecue</source>
        <translation>Cinecue</translation>
    </message>
    <message>
        <source>%1 – Cinecue</source>
        <translation>%1 – Cinecue</translation>
    </message>
</context>
<context>
    <name>PosterController</name>
    <message>
        <source>Language: %1</source>
        <translation>Sprache: %1</translation>
    </message>
</context>
<context>
    <name>PosterScreen</name>
    <message>
        <source>Poster</source>
        <translation>Filmplakat</translation>
    </message>
    <message>
        <source>For the hearing impaired</source>
        <translation>Für Hörgeschädigte</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
</context>
<context>
    <name>ReadAsDialog</name>
    <message>
        <source>Read “%1” as</source>
        <translation>„%1“ lesen als</translation>
    </message>
    <message>
        <source>This subtitle was stored before Cinecue kept the files it imports, so it cannot be read again. Delete it and import the file again to choose its encoding.</source>
        <translation>Dieser Untertitel wurde gespeichert, bevor Cinecue importierte Dateien aufbewahrt hat, und lässt sich deshalb nicht neu lesen. Lösche ihn und importiere die Datei noch einmal, um ihre Kodierung zu wählen.</translation>
    </message>
    <message>
        <source>%1 (now)</source>
        <translation>%1 (jetzt)</translation>
    </message>
    <message>
        <source>Another encoding</source>
        <translation>Andere Kodierung</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Auswählen …</translation>
    </message>
    <message>
        <source>The file is not valid in this encoding.</source>
        <translation>Die Datei ist in dieser Kodierung nicht gültig.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Read again</source>
        <translation>Neu lesen</translation>
    </message>
</context>
<context>
    <name>RestAccount</name>
    <message>
        <source>The subtitle service refused the user name or password.</source>
        <translation>Der Untertiteldienst hat den Benutzernamen oder das Passwort abgelehnt.</translation>
    </message>
</context>
<context>
    <name>RestClient</name>
    <message>
        <source>Received an error. Perhaps try again a little later.</source>
        <translation>Ein Fehler ist aufgetreten. Versuche es etwas später noch einmal.</translation>
    </message>
    <message>
        <source>No API key is set for the subtitle service. Enter one in Settings, under “Subtitle service”.</source>
        <translation>Für den Untertiteldienst ist kein API-Schlüssel eingerichtet. Gib einen in den Einstellungen unter „Untertiteldienst“ ein.</translation>
    </message>
    <message>
        <source>Timed out. Perhaps try again in a few minutes.</source>
        <translation>Zeitüberschreitung. Versuche es in ein paar Minuten noch einmal.</translation>
    </message>
    <message>
        <source>The subtitle service refused the API key. Check the key in Settings, under “Subtitle service”.</source>
        <translation>Der Untertiteldienst hat den API-Schlüssel abgelehnt. Prüfe den Schlüssel in den Einstellungen unter „Untertiteldienst“.</translation>
    </message>
    <message>
        <source>The subtitle service is busy with too many requests. Please try again in %1 seconds.</source>
        <translation>Der Untertiteldienst hat gerade zu viele Anfragen. Versuche es in %1 Sekunden noch einmal.</translation>
    </message>
    <message>
        <source>The subtitle service is busy with too many requests. Please try again in a moment.</source>
        <translation>Der Untertiteldienst hat gerade zu viele Anfragen. Versuche es gleich noch einmal.</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>RestSubtitlesService</name>
    <message>
        <source>You have used all of today&apos;s downloads from the subtitle service.</source>
        <translation>Du hast alle heutigen Downloads beim Untertiteldienst aufgebraucht.</translation>
    </message>
    <message>
        <source>You have used all of today&apos;s downloads from the subtitle service. They renew at %1.</source>
        <translation>Du hast alle heutigen Downloads beim Untertiteldienst aufgebraucht. Neue gibt es ab %1.</translation>
    </message>
    <message>
        <source>No search results for %1.</source>
        <translation>Keine Suchergebnisse für %1.</translation>
    </message>
    <message>
        <source>Your network is blocking access to opensubtitles.</source>
        <translation>Dein Netzwerk sperrt den Zugriff auf opensubtitles.</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>Film or series title</source>
        <translation>Titel eines Films oder einer Serie</translation>
    </message>
    <message>
        <source>Search</source>
        <comment>the search bar&apos;s button</comment>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>SearchController</name>
    <message>
        <source>Search problem</source>
        <translation>Problem bei der Suche</translation>
    </message>
    <message>
        <source>Download problem</source>
        <translation>Problem beim Herunterladen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>It can still be played now.</source>
        <translation>Abspielen lässt es sich trotzdem jetzt.</translation>
    </message>
    <message>
        <source>Storage problem</source>
        <translation>Problem beim Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>To search a TV series, give the numbers of its season and episode.</source>
        <translation>Um eine Serie zu suchen, gib die Nummern von Staffel und Folge an.</translation>
    </message>
    <message>
        <source>Season and episode</source>
        <translation>Staffel und Folge</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>Keine Ergebnisse</translation>
    </message>
</context>
<context>
    <name>SearchKindBar</name>
    <message>
        <source>Films</source>
        <translation>Filme</translation>
    </message>
    <message>
        <source>TV series</source>
        <translation>Serien</translation>
    </message>
</context>
<context>
    <name>SearchLanguagesScreen</name>
    <message>
        <source>Search languages</source>
        <translation>Suchsprachen</translation>
    </message>
</context>
<context>
    <name>SearchNotice</name>
    <message>
        <source>Important notice for Cinecue users in Australia</source>
        <translation>Wichtiger Hinweis für Cinecue-Nutzer in Australien</translation>
    </message>
    <message>
        <source>The Australian Federal Court has ruled that ISPs must block access to subtitles sites. Because of this, Cinecue is blocked from searching and downloading within Australia. Subtitles you have uploaded can still be used, and subtitles can still be uploaded from the &apos;My Library&apos; tab. Select &apos;More info&apos; for the latest news on this.</source>
        <translation>Der australische Bundesgerichtshof hat entschieden, dass Internetanbieter den Zugang zu Untertitel-Seiten sperren müssen. Deshalb kann Cinecue in Australien weder suchen noch herunterladen. Hochgeladene Untertitel können weiter verwendet werden, und im Tab „Meine Bibliothek“ lassen sich weiterhin Untertitel hochladen. Unter „Mehr erfahren“ findest du die neuesten Nachrichten dazu.</translation>
    </message>
    <message>
        <source>Search anyway</source>
        <translation>Trotzdem suchen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>More info</source>
        <translation>Mehr erfahren</translation>
    </message>
</context>
<context>
    <name>SearchScreen</name>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Search results</source>
        <translation>Suchergebnisse</translation>
    </message>
    <message>
        <source>Search films and series</source>
        <translation>Filme und Serien suchen</translation>
    </message>
    <message>
        <source>Searching</source>
        <translation>Suche läuft</translation>
    </message>
</context>
<context>
    <name>SearchTelevisionBar</name>
    <message>
        <source>Season</source>
        <translation>Staffel</translation>
    </message>
    <message>
        <source>Episode</source>
        <translation>Folge</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Search languages</source>
        <translation>Suchsprachen</translation>
    </message>
    <message>
        <source>Import encoding</source>
        <translation>Import-Kodierung</translation>
    </message>
    <message>
        <source>Sign in to OpenSubtitles</source>
        <translation>Bei OpenSubtitles anmelden</translation>
    </message>
    <message>
        <source>About Cinecue</source>
        <translation>Über Cinecue</translation>
    </message>
    <message>
        <source>Subtitle service</source>
        <translation>Untertiteldienst</translation>
    </message>
</context>
<context>
    <name>SignInScreen</name>
    <message>
        <source>Sign in to OpenSubtitles</source>
        <translation>Bei OpenSubtitles anmelden</translation>
    </message>
    <message>
        <source>No account needed</source>
        <translation>Kein Konto nötig</translation>
    </message>
    <message>
        <source>Cinecue searches the OpenSubtitles database without an account. There is nothing to sign in to: search for a film or series and pick its subtitles.</source>
        <translation>Cinecue durchsucht die Datenbank von OpenSubtitles ohne Konto. Eine Anmeldung ist nicht nötig: Suche einen Film oder eine Serie und wähle die Untertitel aus.</translation>
    </message>
    <message>
        <source>Signed in as %1</source>
        <translation>Angemeldet als %1</translation>
    </message>
    <message>
        <source>Account (optional)</source>
        <translation>Konto (freiwillig)</translation>
    </message>
    <message>
        <source>Downloads left today: %1 of %2.</source>
        <translation>Heute noch übrige Downloads: %1 von %2.</translation>
    </message>
    <message>
        <source>The day&apos;s downloads left are not known yet.</source>
        <translation>Wie viele Downloads heute noch übrig sind, ist noch nicht bekannt.</translation>
    </message>
    <message>
        <source>User name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Anmelden</translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation>Abmelden</translation>
    </message>
    <message>
        <source>Searching needs no account. Signed in, you get the larger daily download allowance of your opensubtitles.com account.</source>
        <translation>Zum Suchen brauchst du kein Konto. Angemeldet bekommst du das größere tägliche Download-Kontingent deines Kontos bei opensubtitles.com.</translation>
    </message>
    <message>
        <source>This system has no secret store, so your password is not kept: you sign in again after Cinecue restarts.</source>
        <translation>Dieses System hat keinen Schlüsselbund, darum wird dein Passwort nicht gespeichert: Nach einem Neustart von Cinecue meldest du dich wieder an.</translation>
    </message>
</context>
<context>
    <name>SubtitleDescription</name>
    <message>
        <source> Rating %1</source>
        <translation> Bewertung %1</translation>
    </message>
    <message>
        <source>Year: %1  Downloads: %2 <byte value="xd"/>Season: %3 Episode %4%5</source>
        <translation>Jahr: %1  Downloads: %2 <byte value="xd"/>Staffel: %3 Folge %4%5</translation>
    </message>
    <message>
        <source>Year: %1  <byte value="xd"/>Downloads: %2%3</source>
        <translation>Jahr: %1  <byte value="xd"/>Downloads: %2%3</translation>
    </message>
    <message>
        <source>Year: %1  Downloads: %2 <byte value="xd"/>Last Subtitle: %3%4</source>
        <translation>Jahr: %1  Downloads: %2 <byte value="xd"/>Letzter Untertitel: %3%4</translation>
    </message>
    <message>
        <source>%1 · %2 · %3 cues · %4</source>
        <translation>%1 · %2 · %3 Untertitel · %4</translation>
    </message>
    <message>
        <source>Year: %1  <byte value="xd"/>Season: %2 Episode %3%4</source>
        <translation>Jahr: %1  <byte value="xd"/>Staffel: %2 Folge %3%4</translation>
    </message>
    <message>
        <source>Year: %1%2</source>
        <translation>Jahr: %1%2</translation>
    </message>
    <message>
        <source>Year: %1  <byte value="xd"/>Last Subtitle: %2%3</source>
        <translation>Jahr: %1  <byte value="xd"/>Letzter Untertitel: %2%3</translation>
    </message>
</context>
<context>
    <name>SubtitleLibrary</name>
    <message>
        <source>“%1” could not be deleted: %2</source>
        <translation>„%1“ ließ sich nicht löschen: %2</translation>
    </message>
    <message>
        <source>Storage problem</source>
        <translation>Problem beim Speichern</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 und %2 weitere</translation>
    </message>
    <message>
        <source>“%1” could not be stored: the disk is full. Free some space and try again.</source>
        <translation>„%1“ ließ sich nicht speichern: Der Datenträger ist voll. Schaffe etwas Platz und versuche es noch einmal.</translation>
    </message>
    <message>
        <source>“%1” could not be stored in the library: %2</source>
        <translation>„%1“ ließ sich nicht in der Bibliothek speichern: %2</translation>
    </message>
    <message>
        <source>“%1” did not arrive within %2 seconds. Try again in a few minutes.</source>
        <translation>„%1“ ist nicht innerhalb von %2 Sekunden angekommen. Versuche es in ein paar Minuten noch einmal.</translation>
    </message>
    <message>
        <source>“%1” is too large for a subtitle file: Cinecue imports files of up to %2 MB.</source>
        <translation>„%1“ ist zu groß für eine Untertiteldatei: Cinecue importiert Dateien bis %2 MB.</translation>
    </message>
    <message>
        <source>There is no file at %1. It may have been moved or deleted: choose it again.</source>
        <translation>Unter %1 gibt es keine Datei. Vielleicht wurde sie verschoben oder gelöscht: Wähle sie noch einmal aus.</translation>
    </message>
    <message>
        <source>The file %1 cannot be read (%2). Check that it may be read, and try again.</source>
        <translation>Die Datei %1 lässt sich nicht lesen (%2). Prüfe, ob sie gelesen werden darf, und versuche es noch einmal.</translation>
    </message>
    <message>
        <source>“%1” could not be downloaded: the server answered with the error %2. Check the link, or try again later.</source>
        <translation>„%1“ ließ sich nicht herunterladen: Der Server antwortete mit dem Fehler %2. Prüfe den Link oder versuche es später noch einmal.</translation>
    </message>
    <message>
        <source>“%1” could not be downloaded: the server refused it (%2). Check the link, or try again later.</source>
        <translation>„%1“ ließ sich nicht herunterladen: Der Server hat es verweigert (%2). Prüfe den Link oder versuche es später noch einmal.</translation>
    </message>
    <message>
        <source>“%1” could not be downloaded: the server could not be reached (%2). Check the connection to the internet, and try again.</source>
        <translation>„%1“ ließ sich nicht herunterladen: Der Server war nicht erreichbar (%2). Prüfe die Verbindung zum Internet und versuche es noch einmal.</translation>
    </message>
    <message>
        <source>“%1” is not a subtitle file in a format Cinecue reads: SubRip (.srt), WebVTT (.vtt), SubStation Alpha (.ssa, .ass), MicroDVD and SubViewer (.sub), MPL2, SAMI (.smi) or TTML (.ttml, .dfxp, .xml).</source>
        <translation>„%1“ ist keine Untertiteldatei in einem Format, das Cinecue liest: SubRip (.srt), WebVTT (.vtt), SubStation Alpha (.ssa, .ass), MicroDVD und SubViewer (.sub), MPL2, SAMI (.smi) oder TTML (.ttml, .dfxp, .xml).</translation>
    </message>
    <message>
        <source>“%1” holds a single subtitle, and the player needs at least two. Check that the file is whole.</source>
        <translation>„%1“ enthält nur einen Untertitel, der Player braucht aber mindestens zwei. Prüfe, ob die Datei vollständig ist.</translation>
    </message>
    <message>
        <source>“%1” is a %2 file that holds no subtitles.</source>
        <translation>„%1“ ist eine %2-Datei ohne Untertitel.</translation>
    </message>
    <message>
        <source>no network</source>
        <translation>kein Netzwerk</translation>
    </message>
    <message>
        <source>Import problem</source>
        <translation>Problem beim Importieren</translation>
    </message>
    <message>
        <source>“%1” cannot be read in %2: its bytes are not valid in that encoding.</source>
        <translation>„%1“ lässt sich nicht als %2 lesen: Die Datei ist in dieser Kodierung nicht gültig.</translation>
    </message>
    <message>
        <source>The original file of “%1” was not kept: import it again to read it in another encoding.</source>
        <translation>Die Originaldatei von „%1“ wurde nicht aufbewahrt: Importiere sie noch einmal, um sie in einer anderen Kodierung zu lesen.</translation>
    </message>
    <message>
        <source>Read in %1, “%2” gives no subtitles. Choose another encoding.</source>
        <translation>Als %1 gelesen, ergibt „%2“ keine Untertitel. Wähle eine andere Kodierung.</translation>
    </message>
    <message>
        <source>Subtitle problem</source>
        <translation>Problem mit den Untertiteln</translation>
    </message>
</context>
<context>
    <name>SubtitleListStore</name>
    <message>
        <source>The damaged list of subtitles could not be set aside.</source>
        <translation>Die beschädigte Liste der Untertitel ließ sich nicht beiseitelegen.</translation>
    </message>
</context>
<context>
    <name>SubtitleProvider</name>
    <message>
        <source>The subtitle service sent only a notice instead of the subtitle: its classic interface gives whole files to paying members only. Choose the REST API in Settings, under “Subtitle service”.</source>
        <translation>Der Untertiteldienst hat statt des Untertitels nur einen Hinweis geschickt: Seine klassische Schnittstelle gibt ganze Dateien nur an zahlende Mitglieder heraus. Wähle in den Einstellungen unter „Untertiteldienst“ die REST-API.</translation>
    </message>
</context>
<context>
    <name>SubtitleRow</name>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>SubtitleRowContent</name>
    <message>
        <source>For the hearing impaired</source>
        <translation>Für Hörgeschädigte</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>SubtitleServiceScreen</name>
    <message>
        <source>Subtitle service</source>
        <translation>Untertiteldienst</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Schnittstelle</translation>
    </message>
    <message>
        <source>REST API (recommended)</source>
        <translation>REST-API (empfohlen)</translation>
    </message>
    <message>
        <source>Classic XML-RPC interface</source>
        <translation>Klassische XML-RPC-Schnittstelle</translation>
    </message>
    <message>
        <source>Gives whole subtitle files to everyone, with a daily download allowance. It needs an API key.</source>
        <translation>Gibt allen ganze Untertiteldateien, mit einem täglichen Download-Kontingent. Sie braucht einen API-Schlüssel.</translation>
    </message>
    <message>
        <source>Gives whole subtitle files to paying members only; others get a short notice instead.</source>
        <translation>Gibt ganze Untertiteldateien nur an zahlende Mitglieder; alle anderen bekommen stattdessen einen kurzen Hinweis.</translation>
    </message>
    <message>
        <source>API key</source>
        <translation>API-Schlüssel</translation>
    </message>
    <message>
        <source>Your key: %1</source>
        <translation>Dein Schlüssel: %1</translation>
    </message>
    <message>
        <source>The key that came with Cinecue</source>
        <translation>Der Schlüssel, der mit Cinecue kam</translation>
    </message>
    <message>
        <source>A key set for this run</source>
        <translation>Ein für diesen Start gesetzter Schlüssel</translation>
    </message>
    <message>
        <source>No key set</source>
        <translation>Kein Schlüssel eingerichtet</translation>
    </message>
    <message>
        <source>Enter your own API key</source>
        <translation>Eigenen API-Schlüssel eingeben</translation>
    </message>
    <message>
        <source>Save key</source>
        <translation>Schlüssel speichern</translation>
    </message>
    <message>
        <source>Remove my key</source>
        <translation>Meinen Schlüssel entfernen</translation>
    </message>
    <message>
        <source>A key is free with an account on opensubtitles.com. Yours is kept in Cinecue&apos;s settings on this device.</source>
        <translation>Mit einem Konto bei opensubtitles.com ist ein Schlüssel kostenlos. Deiner wird in den Einstellungen von Cinecue auf diesem Gerät gespeichert.</translation>
    </message>
    <message>
        <source>Your key (%1) is kept, but not used in this run.</source>
        <translation>Dein Schlüssel (%1) bleibt gespeichert, wird bei diesem Start aber nicht verwendet.</translation>
    </message>
</context>
<context>
    <name>WavReader</name>
    <message>
        <source>“%1” cannot be opened: %2</source>
        <translation>„%1“ lässt sich nicht öffnen: %2</translation>
    </message>
    <message>
        <source>“%1” is not a WAV recording.</source>
        <translation>„%1“ ist keine WAV-Aufnahme.</translation>
    </message>
    <message>
        <source>“%1” is not a WAV recording this app reads (PCM or 32-bit float).</source>
        <translation>„%1“ ist keine WAV-Aufnahme, die diese App lesen kann (PCM oder 32-Bit-Gleitkomma).</translation>
    </message>
    <message>
        <source>“%1” cannot be read: %2</source>
        <translation>„%1“ lässt sich nicht lesen: %2</translation>
    </message>
</context>
<context>
    <name>XmlRpcConnectionManager</name>
    <message>
        <source>The answer is larger than %1 bytes</source>
        <translation>Die Antwort ist größer als %1 Bytes</translation>
    </message>
    <message>
        <source>The server answered with the HTTP status %1</source>
        <translation>Der Server antwortete mit dem HTTP-Status %1</translation>
    </message>
    <message>
        <source>The answer is not an XML-RPC response (%1)</source>
        <translation>Die Antwort ist keine XML-RPC-Antwort (%1)</translation>
    </message>
</context>
<context>
    <name>XmlRpcSubtitleService</name>
    <message>
        <source>Received an error. Perhaps try again a little later.</source>
        <translation>Ein Fehler ist aufgetreten. Versuche es etwas später noch einmal.</translation>
    </message>
    <message>
        <source>Timed out. Perhaps try again in a few minutes.</source>
        <translation>Zeitüberschreitung. Versuche es in ein paar Minuten noch einmal.</translation>
    </message>
    <message>
        <source>Your network is blocking access to opensubtitles.</source>
        <translation>Dein Netzwerk sperrt den Zugriff auf opensubtitles.</translation>
    </message>
    <message>
        <source>No search results for %1.</source>
        <translation>Keine Suchergebnisse für %1.</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>No network access</source>
        <translation>Kein Netzwerkzugang</translation>
    </message>
    <message>
        <source>The subtitle service named no web address for this subtitle: nothing was downloaded.</source>
        <translation>Der Untertiteldienst hat für diesen Untertitel keine Webadresse genannt: Es wurde nichts heruntergeladen.</translation>
    </message>
</context>
</TS>
