#include "infodialogs/frmNewCompany.h"

void frmNewCompany::ShowModal()
{
    frmNewCompany dialog;
    dialog.exec();
}

frmNewCompany::frmNewCompany(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewCompany"));
}
