#pragma once

#include <QObject>
#include <QSettings>
#include <QSize>
#include <QStringList>
#include <optional>

/**
 * The user's choices, kept in the platform's persistent settings and written through at once:
 * "userLanguages", "EncodingKey", "EncodingAutomatic", "fontSize", "redText", "rated", "followFilm", and the subtitle service's
 * "subtitleProvider", "restApiKey" and "restUserName", and the main window's "windowSize" and "windowMaximized". This is the one place that opens
 * the settings; everything else reads and writes them here.
 */
class UserSettings : public QObject
{
    Q_OBJECT
    // Registered for QML as an uncreatable type in platform/QmlForeignTypes.h.

    Q_PROPERTY(bool redText READ redText WRITE setRedText NOTIFY redTextChanged)
    Q_PROPERTY(int fontSize READ fontSize WRITE setFontSize NOTIFY fontSizeChanged)
    Q_PROPERTY(bool rated READ rated WRITE setRated NOTIFY ratedChanged)
    Q_PROPERTY(QString subtitleProvider READ subtitleProvider WRITE setSubtitleProvider NOTIFY subtitleProviderChanged)

public:
    /** The settings of organisation and application "Cinecue". */
    explicit UserSettings(QObject *parent = nullptr);
    /** The settings in the INI file at `fileName` (tests and tools that must not touch the user's). */
    explicit UserSettings(const QString &fileName, QObject *parent = nullptr);

    /** The organisation's and the application's name, set once at start by every program. */
    static void applyApplicationNames();

    /** The chosen search languages; absent when never saved (an empty list is not absent). */
    std::optional<QStringList> userLanguages() const;
    void setUserLanguages(const QStringList &codes);

    /**
     * The stored position of the import encoding, read wide (a stored 2^32 + 8 is not 8); 0 when
     * never saved or not a number. The catalogue decides which positions exist.
     */
    qlonglong encodingKey() const;
    void setEncodingKey(qlonglong position);

    /**
     * Whether imported files' encoding is found automatically rather than read in the stored
     * position. When never written: on exactly when no position was ever stored (the settings of
     * earlier versions keep the position the person chose).
     */
    bool encodingAutomatic() const;
    void setEncodingAutomatic(bool on);

    /** The user's cue type size; 0 when never changed. */
    int fontSize() const;
    void setFontSize(int size);

    bool redText() const;
    void setRedText(bool on);

    /** The user accepted the rating prompt once. */
    bool rated() const;
    void setRated(bool rated);

    /** The player follows the film by listening now and then after a lock; off when never chosen. */
    bool followFilm() const;
    void setFollowFilm(bool on);

    /** The provider names of `subtitleProvider`. */
    static inline const QString restProvider = QStringLiteral("rest");
    static inline const QString xmlRpcProvider = QStringLiteral("xmlrpc");
    /** The subtitle service's interface: `restProvider` (also when never chosen) or `xmlRpcProvider`. */
    QString subtitleProvider() const;
    /** Keeps `restProvider` or `xmlRpcProvider`; any other name is ignored. */
    void setSubtitleProvider(const QString &provider);

    /**
     * The REST API key the person entered; empty when none. Kept here, not in the secret store, as it
     * is needed at every start, also where no secret store exists. Never logged.
     */
    QString restApiKey() const;
    void setRestApiKey(const QString &key);

    /** The user name of the REST account; empty when none. Its password is never kept here. */
    QString restUserName() const;
    void setRestUserName(const QString &name);

    /** The damaged list copy whose notice the person answered; empty when none. */
    QString answeredDamagedList() const;
    void setAnsweredDamagedList(const QString &copyName);

    /** The main window's size when it last closed, not maximised; absent when never kept or not a size. */
    std::optional<QSize> windowSize() const;
    /** Whether the main window was maximised when it last closed. */
    bool windowMaximized() const;
    void setWindowGeometry(QSize windowedSize, bool maximized);

signals:
    void subtitleProviderChanged();
    void restApiKeyChanged();
    void restUserNameChanged();
    void userLanguagesChanged();
    void encodingKeyChanged();
    void encodingAutomaticChanged();
    void fontSizeChanged();
    void redTextChanged();
    void ratedChanged();
    void followFilmChanged();

private:
    void write(const QString &key, const QVariant &value);

    mutable QSettings m_settings;
};
