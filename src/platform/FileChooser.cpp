#include "platform/FileChooser.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>

FileChooser::FileChooser(QObject *parent)
    : QObject(parent)
{
}

FileChooser::~FileChooser()
{
    delete m_dialog;
}

void FileChooser::open(QQuickItem *over)
{
    if (m_dialog)
        return;
    // Qt's own file dialog is a widget: without a QApplication there is none to fall back on.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qWarning().noquote() << "The file dialog needs a QApplication";
        emit cancelled();
        return;
    }
    // The downloads folder, where subtitle files usually arrive, when there is one.
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    m_dialog = new QFileDialog(nullptr, m_title,
                               QFileInfo(downloads).isDir() ? downloads : QDir::homePath());
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setFileMode(QFileDialog::ExistingFile);
    m_dialog->setAcceptMode(QFileDialog::AcceptOpen);
    m_dialog->setNameFilters(m_nameFilters);
    // The filters' names, not their long lists of patterns in every letter case.
    m_dialog->setOption(QFileDialog::HideNameFilterDetails);
    m_dialog->setWindowModality(Qt::WindowModal);
    // Over the app's window, and moved with it, not somewhere on the screen.
    if (over && over->window()) {
        m_dialog->winId();
        if (QWindow *handle = m_dialog->windowHandle())
            handle->setTransientParent(over->window());
    }
    // Qt's own dialog tells its choice by the files it selected, not by urlsSelected: read it on acceptance.
    connect(m_dialog, &QFileDialog::accepted, this, [this] {
        if (m_dialog)
            emit chosen(m_dialog->selectedUrls());
    });
    connect(m_dialog, &QFileDialog::rejected, this, &FileChooser::cancelled);
    m_dialog->open();
}

QString FileChooser::anyCasePatterns(const QStringList &patterns)
{
    QStringList anyCase;
    for (const QString &pattern : patterns) {
        QString written;
        for (const QChar c : pattern) {
            if (c.isLetter() && c.toLower() != c.toUpper())
                written += u'[' + c.toLower() + c.toUpper() + u']';
            else
                written += c;
        }
        anyCase.append(written);
    }
    return anyCase.join(u' ');
}
