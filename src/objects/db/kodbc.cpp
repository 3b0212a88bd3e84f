// The script object, and the library's module that holds it.

#include "objects/db/db_module.h"
#include "objects/db/import_methods.h"
#include "objects/db/source_methods.h"
#include "objects/db/storage_methods.h"

namespace kavolt::db {
namespace {

class KODBC final : public nu::NuDLL {
 public:
  explicit KODBC(DbWindows* windows) : edit_(db_, windows) {
    DeclareMembers(
        {
            {&db_.source, "DBSOURCE"},
            {&db_.password, "DBPWD"},
            {&db_.user, "DBUID"},
            {&db_.table, "DBTABLE"},
            {&db_.worksheet, "WKSNAME"},
            {&db_.firstColumn, "DBC1"},
            {&db_.lastColumn, "DBC2"},
            {&db_.firstRecord, "DBR1"},
            {&db_.lastRecord, "DBR2"},
            {&db_.columnName, "DBCOLNAME"},
            {&db_.statement, "DBSQL"},
            {&db_.worksheetRow, "R1"},
            {&db_.worksheetColumn, "C1"},
            {&db_.autoSetColumns, "AUTOSETCOL"},
            {&db_.sources.names, "DBSOURCELIST"},
            {&db_.sources.count, "DBSOURCECOUNT"},
            {&db_.tables.names, "DBTABLELIST"},
            {&db_.tables.count, "DBTABLECOUNT"},
            {&db_.columns.names, "DBCOLNAMELIST"},
            {&db_.columns.count, "DBCOLCOUNT"},
            {&db_.comment, "SQLCOMMENT"},
            {&db_.tableType, "TABLETYPE"},
            {&db_.path, "DBPATH"},
        },
        {
            {&reset_, "RESET"},
            {&open_, "OPEN"},
            {&read_, "READ"},
            {&readRow_, "READROW"},
            {&readColumn_, "READCOL"},
            {&close_, "CLOSE"},
            {&addSource_, "ADDSOURCE"},
            {&listSources_, "GETSOURCELIST"},
            {&listTables_, "GETTABLELIST"},
            {&listColumns_, "GETCOLSLIST"},
            {&columnInfo_, "GETCOLINFO"},
            {&edit_, "EDITSQL"},
            {&load_, "LOADSQL"},
            {&save_, "SAVESQL"},
        });
  }

 private:
  DbState db_;
  nu::NuReset reset_;
  NuOpenODBC open_{db_};
  NuODBCReadTable read_{db_};
  NuODBCReadRow readRow_{db_};
  NuODBCReadCol readColumn_{db_};
  NuCloseODBC close_{db_};
  NuAddSource addSource_{db_};
  NuGetSource listSources_{db_};
  NuGetTable listTables_{db_};
  NuGetCol listColumns_{db_};
  NuGetcolInfo columnInfo_{db_};
  NuSQLEdit edit_;
  NuReadSQL load_{db_};
  NuSaveSQL save_{db_};
};

}  // namespace

DbModule::DbModule(std::unique_ptr<DbWindows> windows)
    : windows_(std::move(windows)), object_(std::make_unique<KODBC>(windows_.get())) {}

DbModule::~DbModule() = default;

}  // namespace kavolt::db
