// The "Choose A Corporation" dialog's window settings and controls, one line per control in
// creation (and tab) order: companies 1 to 9, the information button, then company 10.
// Company n stands in row r (1 for 1-5, 2 for 6-10), column c = n - 5(r - 1), at
// left 126 + 122(c - 1), top 37 + 92(r - 1).
#include "infodialogs/frmNewCompany.h"

void frmNewCompany::Layout()
{
    applyWindowSettings(QStringLiteral("Choose A Corporation"), 850, 288);
}

void frmNewCompany::CreateControls()
{
    _CreateControls0();
}

void frmNewCompany::_CreateControls0()
{
    BevelButton1[1] = makeCompanyButton(1, {126, 37, 110, 80});
    BevelButton1[2] = makeCompanyButton(2, {248, 37, 110, 80});
    BevelButton1[3] = makeCompanyButton(3, {370, 37, 110, 80});
    BevelButton1[4] = makeCompanyButton(4, {492, 37, 110, 80});
    BevelButton1[5] = makeCompanyButton(5, {614, 37, 110, 80});
    BevelButton1[6] = makeCompanyButton(6, {126, 129, 110, 80});
    BevelButton1[7] = makeCompanyButton(7, {248, 129, 110, 80});
    BevelButton1[8] = makeCompanyButton(8, {370, 129, 110, 80});
    BevelButton1[9] = makeCompanyButton(9, {492, 129, 110, 80});
    BevelButton2 = makeInformationButton({248, 221, 354, 45});
    BevelButton1[10] = makeCompanyButton(10, {614, 129, 110, 80});
}
