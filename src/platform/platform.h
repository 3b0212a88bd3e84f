// The thin layers in place of the operating system and class libraries that the components were
// written against: files and their causes of failure, INI and settings files, code pages and
// Unicode, variants and safe arrays, libraries loaded by name, messages without windows, C formats,
// threads over parts of a job; gfx/ (metafiles, regions, fonts, rasters), xml/, forms/ (the state
// of dialogs without Qt), ui/ (their binder to Qt widgets) and link/ (the conversations between
// programs). Every other room may use it, and it is entered through the header of each layer. It
// may include abi and nothing else of ours; Qt only in ui/.
#pragma once
