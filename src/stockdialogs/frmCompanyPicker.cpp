#include "stockdialogs/frmCompanyPicker.h"

void frmCompanyPicker::ShowModal()
{
    frmCompanyPicker dialog;
    dialog.exec();
}

frmCompanyPicker::frmCompanyPicker(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCompanyPicker"));
}
