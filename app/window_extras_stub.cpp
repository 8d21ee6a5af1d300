// Window extras not built yet.
#include "app/form1.h"

void TForm1::FrontShowClick() {}
void TForm1::Close_UartClick() {}
void TForm1::Label11Click() {}
void TForm1::Label12Click() {}
