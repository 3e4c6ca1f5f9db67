/*
 * Reads and writes each user choice as one key in a single QSettings store, and syncs after every
 * change so the value is in permanent storage before the setter returns. Each setter compares the
 * new value with its getter and returns without writing or signalling when nothing changes. For
 * keys whose getter has a default, the setter also checks that the key exists, so saving the
 * default value the first time still stores it and emits. Getters turn missing or unconvertible
 * values into fixed fallbacks. The two constructors choose between the platform's store and a
 * given INI file.
 */
#include "platform/UserSettings.h"

#include <QCoreApplication>

namespace {
// Serves both as the default store's names and, through applyApplicationNames, as the
// application's names, which a default-constructed QSettings elsewhere also reads.
const QString organisationName = QStringLiteral("Cinecue");
const QString applicationName = QStringLiteral("Cinecue");

// These key strings are what is stored on disk, so renaming one loses anything users saved under
// the old name.
const QString userLanguagesKey = QStringLiteral("userLanguages");
const QString encodingKeyKey = QStringLiteral("EncodingKey");
const QString encodingAutomaticKey = QStringLiteral("EncodingAutomatic");
const QString fontSizeKey = QStringLiteral("fontSize");
const QString redTextKey = QStringLiteral("redText");
const QString ratedKey = QStringLiteral("rated");
const QString followFilmKey = QStringLiteral("followFilm");
const QString subtitleProviderKey = QStringLiteral("subtitleProvider");
const QString restApiKeyKey = QStringLiteral("restApiKey");
const QString restUserNameKey = QStringLiteral("restUserName");
const QString answeredDamagedListKey = QStringLiteral("answeredDamagedList");
const QString windowSizeKey = QStringLiteral("windowSize");
const QString windowMaximizedKey = QStringLiteral("windowMaximized");
} // namespace

UserSettings::UserSettings(QObject *parent)
    : QObject(parent)
    , m_settings(organisationName, applicationName)
{
}

// Keys go to the INI file at fileName instead of the platform's store.
UserSettings::UserSettings(const QString &fileName, QObject *parent)
    : QObject(parent)
    , m_settings(fileName, QSettings::IniFormat)
{
}

void UserSettings::applyApplicationNames()
{
    QCoreApplication::setOrganizationName(organisationName);
    QCoreApplication::setApplicationName(applicationName);
}

// Every setter's write goes through here; syncing after each value puts it in storage before the
// setter emits its signal.
void UserSettings::write(const QString &key, const QVariant &value)
{
    m_settings.setValue(key, value);
    m_settings.sync();
}

std::optional<QStringList> UserSettings::userLanguages() const
{
    if (!m_settings.contains(userLanguagesKey))
        return std::nullopt;
    // The settings file keeps an empty list as an invalid value: the key is there, so the list is empty.
    const QVariant value = m_settings.value(userLanguagesKey);
    return value.isValid() ? value.toStringList() : QStringList();
}

void UserSettings::setUserLanguages(const QStringList &codes)
{
    // The comparison is between an optional and a list: a never-saved key gives nullopt, which
    // differs from every list, so the first save writes and emits, even of an empty list.
    if (userLanguages() == codes)
        return;
    write(userLanguagesKey, codes);
    emit userLanguagesChanged();
}

qlonglong UserSettings::encodingKey() const
{
    bool isNumber = false;
    // Read as 64-bit so that large stored numbers keep their value; a missing key reads as 0, and
    // stored text that is not a number sets isNumber to false and also gives 0.
    const qlonglong stored = m_settings.value(encodingKeyKey, 0).toLongLong(&isNumber);
    return isNumber ? stored : 0;
}

void UserSettings::setEncodingKey(qlonglong position)
{
    // Without the contains check, a first save of 0 would be skipped, because encodingKey already
    // reads 0 for a missing key.
    if (m_settings.contains(encodingKeyKey) && encodingKey() == position)
        return;
    write(encodingKeyKey, position);
    emit encodingKeyChanged();
}

bool UserSettings::encodingAutomatic() const
{
    // Settings from before the automatic choice have a position when the person chose one.
    if (!m_settings.contains(encodingAutomaticKey))
        return !m_settings.contains(encodingKeyKey);
    // Once the flag has been written, it alone decides, whatever position is stored.
    return m_settings.value(encodingAutomaticKey).toBool();
}

void UserSettings::setEncodingAutomatic(bool on)
{
    if (m_settings.contains(encodingAutomaticKey) && encodingAutomatic() == on)
        return;
    write(encodingAutomaticKey, on);
    emit encodingAutomaticChanged();
}

int UserSettings::fontSize() const
{
    // A missing key or a non-numeric value gives 0.
    return m_settings.value(fontSizeKey, 0).toInt();
}

void UserSettings::setFontSize(int size)
{
    if (m_settings.contains(fontSizeKey) && fontSize() == size)
        return;
    write(fontSizeKey, size);
    emit fontSizeChanged();
}

bool UserSettings::redText() const
{
    return m_settings.value(redTextKey, false).toBool();
}

void UserSettings::setRedText(bool on)
{
    if (m_settings.contains(redTextKey) && redText() == on)
        return;
    write(redTextKey, on);
    emit redTextChanged();
}

bool UserSettings::rated() const
{
    return m_settings.value(ratedKey, false).toBool();
}

void UserSettings::setRated(bool rated)
{
    if (m_settings.contains(ratedKey) && this->rated() == rated)
        return;
    write(ratedKey, rated);
    emit ratedChanged();
}

bool UserSettings::followFilm() const
{
    return m_settings.value(followFilmKey, false).toBool();
}

void UserSettings::setFollowFilm(bool on)
{
    if (m_settings.contains(followFilmKey) && followFilm() == on)
        return;
    write(followFilmKey, on);
    emit followFilmChanged();
}

QString UserSettings::subtitleProvider() const
{
    const QString stored = m_settings.value(subtitleProviderKey).toString();
    // Anything but the XML-RPC name reads as REST, including a missing key or an unknown stored
    // name.
    return stored == xmlRpcProvider ? xmlRpcProvider : restProvider;
}

void UserSettings::setSubtitleProvider(const QString &provider)
{
    // Unknown names are dropped. Because a missing key already reads as REST, saving REST for the
    // first time writes nothing and emits nothing.
    if ((provider != restProvider && provider != xmlRpcProvider) || provider == subtitleProvider())
        return;
    write(subtitleProviderKey, provider);
    emit subtitleProviderChanged();
}

QString UserSettings::restApiKey() const
{
    return m_settings.value(restApiKeyKey).toString();
}

void UserSettings::setRestApiKey(const QString &key)
{
    // The key is trimmed before the comparison, so " abc " over a stored "abc" changes nothing.
    const QString trimmed = key.trimmed();
    if (trimmed == restApiKey())
        return;
    // An empty key removes the entry instead of storing empty text; both read back as empty.
    if (trimmed.isEmpty()) {
        m_settings.remove(restApiKeyKey);
        m_settings.sync();
    } else {
        write(restApiKeyKey, trimmed);
    }
    emit restApiKeyChanged();
}

QString UserSettings::restUserName() const
{
    return m_settings.value(restUserNameKey).toString();
}

void UserSettings::setRestUserName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed == restUserName())
        return;
    // Unlike the API key, an empty name is stored as empty text rather than removed.
    write(restUserNameKey, trimmed);
    emit restUserNameChanged();
}

QString UserSettings::answeredDamagedList() const
{
    return m_settings.value(answeredDamagedListKey).toString();
}

void UserSettings::setAnsweredDamagedList(const QString &copyName)
{
    if (copyName == answeredDamagedList())
        return;
    // No signal is emitted for this value.
    write(answeredDamagedListKey, copyName);
}

std::optional<QSize> UserSettings::windowSize() const
{
    const QVariant stored = m_settings.value(windowSizeKey);
    // A missing key gives an invalid QVariant, which cannot convert, so it reads as absent.
    if (!stored.canConvert<QSize>())
        return std::nullopt;
    const QSize size = stored.toSize();
    // A stored size with a zero or negative side, such as 0x600, also counts as absent.
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return size;
}

bool UserSettings::windowMaximized() const
{
    return m_settings.value(windowMaximizedKey, false).toBool();
}

void UserSettings::setWindowGeometry(QSize windowedSize, bool maximized)
{
    // Only a usable size replaces the stored one, so an invalid or empty size keeps the last
    // windowed size while the maximised flag is still recorded. An unsaved size reads as nullopt,
    // which differs from any size, so the first usable one is written. Neither value emits a
    // signal.
    if (windowedSize.isValid() && !windowedSize.isEmpty() && windowSize() != windowedSize)
        write(windowSizeKey, windowedSize);
    if (windowMaximized() != maximized)
        write(windowMaximizedKey, maximized);
}
