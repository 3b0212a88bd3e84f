// The code editor, codeedit.so: the editor and debugger of scripts and Kavolt C. Its rooms stand
// without Qt (text/ the buffer and its undo, view/ the views and the surface they draw on,
// syntax/ the colouring, edit/ and find/ the commands, frame/ and doc/ the documents and their
// frames, dialogs/ and debug/ their models, templates/ the texts of new files), with commands.h,
// the numbers that its keys, menus and panes send, and ui/ holds the windows in Qt.
// The core enters it through the C entries of entry/ (the script object, the event loop and the
// debugger's run control); entry/editor_module.h holds what the library keeps. It may include abi,
// platform, coreutil and framework, never the core, which it reaches through the editor's services
// and the host's callback.
#pragma once
