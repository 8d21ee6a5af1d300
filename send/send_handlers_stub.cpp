// Send-side handlers not built yet.
#include "app/form1.h"

// Each of these members has an empty body: a call returns at once and leaves the form unchanged.
void TForm1::Send_ButtonClick() {}
void TForm1::Auto_SendClick() {}
void TForm1::AutoSend_TimeChange() {}
void TForm1::Timer2Timer() {}
void TForm1::Open_FilseClick() {}
void TForm1::Send_FilesClick() {}
void TForm1::Send_BoxChange() {}
void TForm1::S_ClearClick() {}
void TForm1::CancelFileMode() {}
