/*------------------------------------------------------------------------------*
 * File Name: $$root$$.c
 * Creation:
 * Purpose: KavoltC Source C file
 * Modification Log:
 *------------------------------------------------------------------------------*/

#include <Kavolt.h>
#include <Dialog.h>
#include "$$root$$Res.h"
#include "$$root$$.h"

bool Do$$DDK_DLG_SCRIPTNAME$$()
{
	$$DDK_DLG_SCRIPTNAME$$ dlg;
	dlg.DoModal(GetWindow());
	return true;
}
