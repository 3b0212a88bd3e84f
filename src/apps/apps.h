// The programs, one a subfolder, each a main() over the libraries it links, which finds its
// libraries and data relative to itself:
//   scrivel/     the console runner of scripts, over the core without windows.
//   shell/       kavolt, the application: the core with its windows, its splash, tips and menus.
//   runfile/     opens the file named on its command line in Kavolt: a project in a new
//                instance, a C source in the running one's editor.
//   ddeclient/, ddesample/  the sample clients of the conversations between programs.
//   wizardhost/  kavolt-wizard, the host of the dialog wizard.
//   respatch/    the program of the resource patcher, over patch/.
//   imgstub/     stands where the core looks for an image-export extension, and only answers
//                that it is there.
// A program may include abi, platform, coreutil, framework and the core (the patcher's program:
// abi, platform and patch), and links a component never; it reaches components only as the core
// does, through their entries. Qt may be used here and in folders named ui.
#pragma once
