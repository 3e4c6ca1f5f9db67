#pragma once

class QObject;
class QString;

/** How the title view reaches the intro screen: to hide its static picture and to move on. */
class TitleAnimationListener
{
public:
    virtual ~TitleAnimationListener() = default;

    /** The drawn letters now stand where the static picture of the first three letters was. */
    virtual void hideSubImageView() = 0;
    /** Performs the navigation step `identifier` ("begin"). */
    virtual void performSegueWithIdentifier(const QString &identifier, QObject *sender) = 0;
};
