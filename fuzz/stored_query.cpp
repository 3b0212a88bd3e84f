// Stored queries, statements and typed conditions.

#include "objects/db/sql/stored_query.h"

#include <cstdlib>

#include "fuzz_target.h"
#include "objects/db/sql/case_grid.h"
#include "objects/db/sql/criteria.h"
#include "platform/byte_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavolt::db;
  const StoredQuery query = StoredQuery::Parse(kavolt::platform::AsText({data, size}));
  if (!query.statement.empty()) kavolt::fuzz::Accepted();
  CCaseGrid grid;
  grid.LoadFromStatement(query.QuotedColumns(), query.statement);
  grid.BuildStatement(query.table);

  // Whatever is typed stays within its own condition.
  const std::vector<std::string> names = {"a", "b"};
  grid.FillRows(names);
  grid.rows[0].criteria = NormalizeCriteria(query.comment);
  grid.rows[1].criteria = "=1";
  CCaseGrid reopened;
  reopened.LoadFromStatement(names, grid.BuildStatement(query.table).value());
  if (reopened.rows != grid.rows) std::abort();
  return 0;
}
