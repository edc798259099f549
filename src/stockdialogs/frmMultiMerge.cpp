#include "stockdialogs/frmMultiMerge.h"

void frmMultiMerge::ShowModal()
{
    frmMultiMerge dialog;
    dialog.exec();
}

frmMultiMerge::frmMultiMerge(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMultiMerge"));
}
