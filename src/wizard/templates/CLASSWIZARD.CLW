; The class-wizard information of $$root$$: its dialog resources and their controls.

[General Info]
Version=1
LastClass=
LastTemplate=CDialog
NewFileInclude1=#include "stdafx.h"
NewFileInclude2=#include "wizard.h"
LastPage=0

ClassCount=0

ResourceCount=$$DDK_RESOURCE_COUNT$$
Resource1=$$DDK_DLG_IDNAME$$
$$IF(DDK_PROJECT_TABBED)
$$BEGINLOOP(DDK_TAB_COUNT)
Resource$$DDK_RESOURCE_N$$=$$DDK_TAB_IDNAME$$
$$ENDLOOP
$$ENDIF
$$IF(DDK_PROJECT_WIZARD)
$$BEGINLOOP(DDK_PAGE_COUNT)
Resource$$DDK_RESOURCE_N$$=$$DDK_PAGE_IDNAME$$
$$ENDLOOP
$$ENDIF

[DLG:$$DDK_DLG_IDNAME$$]
Type=1
Class=?
$$IF(DDK_PROJECT_SIMPLE)
ControlCount=2
Control1=IDOK,button,1342242816
Control2=IDCANCEL,button,1342242816
$$ELIF(DDK_PROJECT_TABBED)
ControlCount=1
Control1=IDC_TAB_PLACEHOLDER,static,1073741831
$$ELIF(DDK_PROJECT_WIZARD)
ControlCount=5
Control1=IDC_PAGE_PLACEHOLDER,static,1073741831
Control2=ID_WIZBACK,button,1342242816
Control3=ID_WIZNEXT,button,1342242816
Control4=IDCANCEL,button,1342242816
Control5=ID_WIZFINISH,button,1342242816
$$ELSE
ControlCount=0
$$ENDIF
$$IF(DDK_PROJECT_TABBED)
$$BEGINLOOP(DDK_TAB_COUNT)

[DLG:$$DDK_TAB_IDNAME$$]
Type=1
Class=?
ControlCount=0
$$ENDLOOP
$$ENDIF
$$IF(DDK_PROJECT_WIZARD)
$$BEGINLOOP(DDK_PAGE_COUNT)

[DLG:$$DDK_PAGE_IDNAME$$]
Type=1
Class=?
ControlCount=0
$$ENDLOOP
$$ENDIF
