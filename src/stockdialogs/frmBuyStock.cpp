#include "stockdialogs/frmBuyStock.h"

#include <QPointer>
#include <QPushButton>

namespace {
QPointer<frmBuyStock> openDialog;
}

void frmBuyStock::Show()
{
    if (!openDialog) {
        openDialog = new frmBuyStock();
        openDialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    openDialog->show();
    openDialog->raise();
}

frmBuyStock *frmBuyStock::current()
{
    return openDialog.data();
}

frmBuyStock::frmBuyStock(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBuyStock"));
    setWindowTitle(QStringLiteral("Buy Stock"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setGeometry(10, 10, 80, 22);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(100, 42);
}
