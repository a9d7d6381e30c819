/*
 * Lays out a frameless page of the screen's size: heading and note centred between two stretches,
 * with a row of keys at the bottom. The row starts empty; derived classes fill it through AddKey
 * and connect the returned buttons themselves.
 */
#include "CStandInDialog.h"

#include "CScreenSize.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CStandInDialog::CStandInDialog(const QString& objectName, const QString& title, const QString& note,
                               QWidget* parent)
    : CModalDialog(parent, Qt::FramelessWindowHint)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setWindowIcon(QIcon(QStringLiteral(":/images/icon.ico")));
    setGeometry(0, 0, CScreenSize::Width(), CScreenSize::Height());
    setFont(QFont(QStringLiteral("yaheikr"), 20));
    setStyleSheet(QStringLiteral("QDialog { background-color: rgb(18, 52, 96); } QLabel { color: white; }"));

    auto* layout = new QVBoxLayout(this);
    m_pTitle = new QLabel(title, this);
    m_pTitle->setObjectName(QStringLiteral("lbTitle"));
    m_pTitle->setAlignment(Qt::AlignCenter);
    m_pTitle->setFont(QFont(QStringLiteral("yaheikr"), 32));
    m_pNote = new QLabel(note, this);
    m_pNote->setObjectName(QStringLiteral("lbNote"));
    m_pNote->setAlignment(Qt::AlignCenter);
    m_pNote->setWordWrap(true);
    // Created without a parent; addLayout below hands it to the page's layout, which then owns it.
    m_pKeys = new QHBoxLayout;
    layout->addStretch(1);
    layout->addWidget(m_pTitle);
    layout->addWidget(m_pNote);
    layout->addStretch(1);
    layout->addLayout(m_pKeys);
}

QString CStandInDialog::ModalText() const
{
    // The note doubles as the dialog's modal text, read back from the label so that the two cannot
    // differ.
    return m_pNote->text();
}

QPushButton* CStandInDialog::AddKey(const QString& objectName, const QString& text)
{
    // The page owns the key, so callers must not delete the returned pointer. Keys stand from left
    // to right in the order they were added.
    auto* key = new QPushButton(text, this);
    key->setObjectName(objectName);
    key->setMinimumHeight(60);
    m_pKeys->addWidget(key);
    return key;
}
