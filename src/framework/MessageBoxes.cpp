/*
 * Shows the game's message boxes, each with plain-text content, the application name as title and
 * application modality, waiting in exec() until closed. Questions are tracked through openQuestion
 * so that a new question or closeQuestionBox can reject the open one.
 */
#include "framework/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace framework {

namespace {
// Guarded pointer to the question now in exec(); it turns null by itself once that box is deleted.
QPointer<QMessageBox> openQuestion;
}

void plainMessageBox(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("plainMessageBox"));
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void closeMessageBox(const QString &text, AlertIcon icon)
{
    QMessageBox box;
    box.setObjectName(QStringLiteral("closeMessageBox"));
    box.setWindowTitle(QCoreApplication::applicationName());
    // Each AlertIcon maps to one standard icon; the button added next is the box's only one.
    switch (icon) {
    case AlertIcon::Note:
        box.setIcon(QMessageBox::Information);
        break;
    case AlertIcon::Caution:
        box.setIcon(QMessageBox::Warning);
        break;
    case AlertIcon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    box.addButton(QStringLiteral("Close Message"), QMessageBox::AcceptRole);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

bool questionMessageBox(const QString &text, const QString &yes, const QString &no, QWidget *parent)
{
    // Made on the heap: a parent that goes while the question is open takes it along, and
    // exec() returns as from the `no`.
    QPointer<QMessageBox> box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("questionMessageBox"));
    box->setWindowTitle(QCoreApplication::applicationName());
    box->setIcon(QMessageBox::Question);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    QPushButton *yesButton = box->addButton(yes, QMessageBox::AcceptRole);
    QPushButton *noButton = box->addButton(no, QMessageBox::RejectRole);
    box->setDefaultButton(noButton);
    box->setEscapeButton(noButton);
    box->setWindowModality(Qt::ApplicationModal);
    // A question still open is rejected first, so at most one stays open; its caller answers
    // false.
    if (openQuestion)
        openQuestion->done(QDialog::Rejected);
    openQuestion = box;
    box->exec();
    // box is null here when its parent was deleted during exec(), which counts as a no.
    const bool answeredYes = box && box->clickedButton() == yesButton;
    delete box.data();
    return answeredYes;
}

void closeQuestionBox()
{
    if (openQuestion)
        openQuestion->done(QDialog::Rejected);
}

} // namespace framework
