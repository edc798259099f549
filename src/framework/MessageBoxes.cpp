#include "framework/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace framework {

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

} // namespace framework
