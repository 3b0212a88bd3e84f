/*------------------------------------------------------------------------------*
 * File Name: $$root$$.c
 * Creation:
 * Purpose: KavoltC Source C file
 * Modification Log:
 *------------------------------------------------------------------------------*/

#include <kavolt.h>
//#include <KC_numeric.h>
#include <Dialog.h>
#include "$$root$$Res.h"

static BOOL OnInitDialog(Dialog& dlg);

static Dialog $$DDK_DLG_SCRIPTNAME$$("$$DDK_DLG_IDNAME$$", "$$root$$");

EVENTS_BEGIN($$DDK_DLG_SCRIPTNAME$$)
	ON_INIT(OnInitDialog)
EVENTS_END

int Do$$DDK_DLG_SCRIPTNAME$$()
{
	return $$DDK_DLG_SCRIPTNAME$$.DoModal();
}

// DialogLoom calls this function before the dialog is shown.
static BOOL OnInitDialog(Dialog& dlg)
{
	return TRUE;
}
