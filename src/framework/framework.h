// The two frameworks that script objects are built on, each a static library linked into every
// component that uses it, so that each component has its own copy of the framework's state:
//   nu/    properties and methods that parse their own argument texts (the file, statistics and
//          database objects); nu_dll.h is its face.
//   nubo/  values with member tables, call frames and collections (the value library, the tree
//          types and the compound files, and the core, which works on values through it);
//          value.h is its face.
// A framework is entered by the component that derives its objects from it. It may include abi,
// platform and coreutil, and nothing above them.
#pragma once
