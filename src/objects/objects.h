// The script objects that stand on a framework and share nothing with each other: each subfolder
// is one component, a library of its own that the core loads by name when a script first uses its
// object, and enters only through the C entries of abi/script_object.h.
//   file/      fileobj.so, the object file: text, binary numbers, records and foreign imports.
//   stat/      statobj.so, the object stat: descriptive statistics and the regressions.
//   db/        dbobj.so, the object db: ODBC sources, tables and queries, with the query dialog
//              (query/ without Qt, ui/ in Qt).
//   tree/      treetypes.so, the nodes of storage documents.
//   cfstream/  cfstream.so, the streams of compound files.
// Each may include abi, platform, coreutil and its framework (framework/nu for file, stat and
// db, framework/nubo for tree and cfstream), never the core or another component; it reaches the
// core only through the host's callback.
#pragma once
