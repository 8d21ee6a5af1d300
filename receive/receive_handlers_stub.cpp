// Receive-side handlers not built yet.
#include "app/form1.h"

// Each body here is empty, so calling one of these handlers returns at once and changes nothing.
void TForm1::MSComm1Comm() {}
void TForm1::Timer1Timer() {}
void TForm1::ClearTXRXClick() {}
void TForm1::T_StopClick() {}
void TForm1::T_TypeSetClick() {}
void TForm1::T_Type_HexClick() {}
void TForm1::T_Type_DecClick() {}
void TForm1::T_ClearClick() {}
void TForm1::T_SaveClick() {}
void TForm1::T_SaveAsClick() {}
