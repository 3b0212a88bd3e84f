/*------------------------------------------------------------------------------*
 * File Name: $$root$$.h
 * Creation:
 * Purpose: KavoltC header of the $$DDK_DLG_SCRIPTNAME$$ dialog class
 * Modification Log:
 *------------------------------------------------------------------------------*/

class $$DDK_DLG_SCRIPTNAME$$ : public Dialog
{
public:
	$$DDK_DLG_SCRIPTNAME$$() : Dialog("$$DDK_DLG_IDNAME$$", "$$root$$")
	{
	}

	int DoModal(HWND hParent = NULL)
	{
		InitMsgMap();
		int nRet = Dialog::DoModal(hParent);
		return nRet;
	}

protected:
	EVENTS_BEGIN
		ON_INIT(OnInitDialog)
		ON_OK(OnOK)
		ON_CANCEL(OnCancel)
	EVENTS_END

	BOOL OnInitDialog()
	{
		return TRUE;
	}

	BOOL OnOK()
	{
		return TRUE;
	}

	BOOL OnCancel()
	{
		return TRUE;
	}
};
