#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QFileDialog;


/**
 * The platform's own dialog for choosing a file to open, in a window of its own: the desktop's
 * (through its platform theme, or the XDG desktop portal), and Qt's own file dialog where the desktop
 * offers none. It needs the app to run as a QApplication; elsewhere opening it is refused at once.
 *
 *     FileChooser { title: qsTr("Import"); nameFilters: [...]; onChosen: (files) => ... }
 */
class FileChooser : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString title MEMBER m_title NOTIFY titleChanged)
    /** Filters as "Name (*.a *.b)"; the first is chosen when the dialog opens. */
    Q_PROPERTY(QStringList nameFilters MEMBER m_nameFilters NOTIFY nameFiltersChanged)

public:
    explicit FileChooser(QObject *parent = nullptr);
    ~FileChooser() override;

    /** Opens the dialog over the window of `over` (any item of it), unless it is open already. */
    Q_INVOKABLE void open(QQuickItem *over = nullptr);

    /**
     * A filter that matches `patterns` ("*.srt") in any letter case, as file dialogs match case
     * exactly: "*.[sS][rR][tT]".
     */
    Q_INVOKABLE static QString anyCasePatterns(const QStringList &patterns);

signals:
    void titleChanged();
    void nameFiltersChanged();
    /** The person chose `files`. */
    void chosen(const QList<QUrl> &files);
    /** The person closed the dialog without choosing, or it could not be opened. */
    void cancelled();

private:
    QString m_title;
    QStringList m_nameFilters;
    QPointer<QFileDialog> m_dialog;
};
