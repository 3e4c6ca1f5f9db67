#pragma once

#include <QString>

/** The social network's kit: its version (logged at launch) and the report that the app became active. */
class SocialNetwork
{
public:
    virtual ~SocialNetwork() = default;

    virtual QString sdkVersion() const = 0;
    virtual void activateApp() = 0;
};

/** The desktop form: no social network; nothing is reported anywhere. */
class NoSocialNetwork : public SocialNetwork
{
public:
    QString sdkVersion() const override { return QStringLiteral("none"); }
    void activateApp() override {}
};
