/* The resource symbols that the scripts of new dialog projects read: the platform's window and
   control styles and standard button ids, and the buttons of a wizard's main dialog. */
#ifndef KAVOLT_WIZARD_AFXRES_H
#define KAVOLT_WIZARD_AFXRES_H

#include <winresrc.h>

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#define ID_WIZBACK 0x7F01
#define ID_WIZNEXT 0x7F02
#define ID_WIZFINISH 0x7F03

#endif
