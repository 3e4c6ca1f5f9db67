import QtQuick

// A comment naming PlayerFace, and the text below, use nothing.
Item {
    property string name: "PlayerFace"
    PlayerFace {}
}
