#include "objects/db/database.h"

#include <algorithm>

#include "objects/db/db_error.h"
#include "objects/db/sql/driver_message.h"
#include "platform/text.h"

namespace kavolt::db {
namespace {

// The columns of the catalogue listings.
enum CatalogueColumn { kCatalogue = 1, kOwner = 2, kTable = 3, kColumn = 4 };

// The interface takes texts as unsigned and changeable, though it changes none that it is given.
SQLCHAR* In(const std::string& text) {
  return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
}

template <std::size_t kSize>
struct Out {
  static constexpr SQLSMALLINT size = kSize;

  std::string Text() const { return reinterpret_cast<const char*>(data); }

  SQLCHAR data[kSize] = {};
};

std::string DriverMessage(SQLHDBC connection, SQLHSTMT statement) {
  Out<SQL_SQLSTATE_SIZE + 1> state;
  Out<SQL_MAX_MESSAGE_LENGTH> message;
  SQLINTEGER code = 0;
  SQLSMALLINT length = 0;
  SQLError(SQL_NULL_HENV, connection, statement, state.data, &code, message.data, message.size,
           &length);
  std::string text(platform::Trim(message.Text()));
  std::ranges::replace_if(text, platform::IsBlank, ' ');
  return text.empty() ? "the driver gives no reason" : text;
}

// Braces keep a value from ending its attribute. Some drivers take them for part of a user's name,
// so a plain value goes without.
std::string AttributeValue(std::string_view value) {
  const auto isPlain = [](char c) {
    return platform::IsLetter(c) || platform::IsDigit(c) ||
           std::string_view("_-.@\\").find(c) != std::string_view::npos;
  };
  if (std::ranges::all_of(value, isPlain)) return std::string(value);
  std::string braced = "{";
  for (char c : value) braced.append(c == '}' ? 2 : 1, c);
  return braced + '}';
}

std::string ConnectionString(const Login& login, const std::string& memory) {
  if (login.source.empty()) throw DriverError("no data source is named");
  if (login.source.find_first_of(";{}=") != std::string::npos) {
    throw DriverError("the name of a data source cannot hold any of ;{}=");
  }
  std::string text = "DSN=" + login.source + ';';
  const bool hasCredentials = !login.user.empty() || !login.password.empty();
  if (!hasCredentials && platform::StartsWithNoCase(memory, text)) return memory;
  if (!login.user.empty()) text += "UID=" + AttributeValue(login.user) + ';';
  if (!login.password.empty()) text += "PWD=" + AttributeValue(login.password) + ';';
  return text;
}

// Braces keep a value whole only for a driver that reads them: the SQLite driver ends a value at
// its first semicolon even within braces, so that the rest of it would add attributes. Such a login
// is handed over beside the connection string.
bool NeedsSeparateLogin(const Login& login) {
  return (login.user + login.password).find(';') != std::string::npos;
}

std::string TableTypes(TableKind kind, bool isSpreadsheet) {
  switch (kind) {
    case TableKind::Tables:
      return isSpreadsheet ? "'TABLE','SYSTEM TABLE','ALIAS','SYNONYM'" : "'TABLE'";
    case TableKind::Views:
      return "'VIEW'";
    default:
      return isSpreadsheet ? "'TABLE','SYSTEM TABLE','VIEW','SYNONYM'" : "'TABLE','VIEW'";
  }
}

[[noreturn]] void FailToAllocate(DbError code) {
  nu::LogScriptError(static_cast<std::int32_t>(code), "NuDBdatabase");
  throw DriverError("the ODBC driver manager cannot start");
}

}  // namespace

NuDBdatabase::Environment::Environment() {
  if (!SQL_SUCCEEDED(SQLAllocEnv(&handle))) FailToAllocate(DbError::NoEnvironment);
}

NuDBdatabase::NuDBdatabase(const Login& login, const std::string& memory) {
  const std::string request = ConnectionString(login, memory);
  if (!SQL_SUCCEEDED(SQLAllocConnect(environment_.handle, &connection_))) {
    FailToAllocate(DbError::NoConnection);
  }
  Out<abi::kTextCapacity> completed;
  SQLSMALLINT length = completed.size;
  const SQLRETURN result =
      NeedsSeparateLogin(login)
          ? SQLConnect(connection_, In(login.source), SQL_NTS, In(login.user), SQL_NTS,
                       In(login.password), SQL_NTS)
          : SQLDriverConnect(connection_, nullptr, In(request), SQL_NTS, completed.data,
                             completed.size, &length, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(result)) {
    const std::string message = DriverMessage(connection_, SQL_NULL_HSTMT);
    SQLFreeConnect(connection_);
    throw DriverError(WithoutPassword(message, login.password));
  }
  if (length < completed.size - 1) connectString_ = completed.Text();
}

NuDBdatabase::~NuDBdatabase() {
  SQLDisconnect(connection_);
  SQLFreeConnect(connection_);
}

std::vector<std::string> NuDBdatabase::GetDataSources() {
  const Environment environment;
  std::vector<std::string> names;
  Out<NuDBtable::kTextSize> name, description;
  SQLSMALLINT nameLength = 0, descriptionLength = 0;
  while (SQL_SUCCEEDED(SQLDataSources(environment.handle, SQL_FETCH_NEXT, name.data, name.size,
                                      &nameLength, description.data, description.size,
                                      &descriptionLength))) {
    if (nameLength < name.size) names.push_back(name.Text());
  }
  return names;
}

std::vector<std::string> NuDBdatabase::GetTables(TableKind kind) {
  NuDBtable listing(*this);
  listing.ListTables(
      TableTypes(kind, platform::EqualsNoCase(TextInfo(SQL_DBMS_NAME).value_or(""), "EXCEL")));
  std::vector<std::string> names;
  while (listing.Fetch()) {
    lastCatalogue_ = listing.GetText(kCatalogue);
    lastOwner_ = listing.GetText(kOwner);
    names.push_back(listing.GetText(kTable));
  }
  return names;
}

// The driver takes the name as a pattern. Not all can escape one, so each character that is special
// is left to match anything, and the rows of other tables are dropped here.
std::vector<std::string> NuDBdatabase::GetColumns(const std::string& table) {
  std::string pattern = table;
  std::ranges::replace_if(
      pattern, [](char c) { return c == '%' || c == '\\'; }, '_');
  NuDBtable listing(*this);
  listing.ListColumns(pattern);
  std::vector<std::string> names;
  while (listing.Fetch()) {
    std::string catalogue = listing.GetText(kCatalogue);
    std::string owner = listing.GetText(kOwner);
    if (!platform::EqualsNoCase(listing.GetText(kTable), table)) continue;
    lastCatalogue_ = std::move(catalogue);
    lastOwner_ = std::move(owner);
    names.push_back(listing.GetText(kColumn));
  }
  return names;
}

template <class T>
T NuDBdatabase::NumberInfo(SQLUSMALLINT item) const {
  T value = 0;
  return SQL_SUCCEEDED(SQLGetInfo(connection_, item, &value, sizeof value, nullptr)) ? value : 0;
}

std::optional<std::string> NuDBdatabase::TextInfo(SQLUSMALLINT item) const {
  Out<abi::kTextCapacity> text;
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetInfo(connection_, item, text.data, text.size, &length))) return {};
  return text.Text();
}

NamingInfo NuDBdatabase::GetNamingInfo() const {
  constexpr SQLUINTEGER kUsable = SQL_QU_DML_STATEMENTS | SQL_QU_TABLE_DEFINITION;
  NamingInfo naming;
  naming.identifierQuote = TextInfo(SQL_IDENTIFIER_QUOTE_CHAR).value_or(naming.identifierQuote);
  if ((NumberInfo<SQLUINTEGER>(SQL_OWNER_USAGE) & kUsable) != 0) naming.owner = lastOwner_;
  if ((NumberInfo<SQLUINTEGER>(SQL_QUALIFIER_USAGE) & kUsable) != 0) {
    naming.catalogue = lastCatalogue_;
    naming.catalogueSeparator = TextInfo(SQL_QUALIFIER_NAME_SEPARATOR).value_or("");
    naming.catalogueLocation =
        NamingInfo::Location{NumberInfo<SQLUSMALLINT>(SQL_QUALIFIER_LOCATION)};
  }
  return naming;
}

NuDBtable::NuDBtable(const NuDBdatabase& database) {
  if (!SQL_SUCCEEDED(SQLAllocStmt(database.connection_, &statement_))) {
    throw DriverError(DriverMessage(database.connection_, SQL_NULL_HSTMT));
  }
}

NuDBtable::~NuDBtable() { SQLFreeStmt(statement_, SQL_DROP); }

void NuDBtable::ExecuteQuery(const std::string& statement) {
  const SQLRETURN result = SQLExecDirect(statement_, In(statement), SQL_NTS);
  if (result != SQL_NO_DATA) Check(result);
}

void NuDBtable::ListTables(const std::string& types) {
  Check(SQLTables(statement_, nullptr, 0, nullptr, 0, nullptr, 0, In(types), SQL_NTS));
}

void NuDBtable::ListColumns(const std::string& tablePattern) {
  Check(SQLColumns(statement_, nullptr, 0, nullptr, 0, In(tablePattern), SQL_NTS, nullptr, 0));
}

int NuDBtable::NumResultCols() const {
  SQLSMALLINT count = 0;
  Check(SQLNumResultCols(statement_, &count));
  return count;
}

NuDBtable::Column NuDBtable::Describe(int column) const {
  Out<kTextSize> name;
  SQLSMALLINT length = 0, type = 0, digits = 0, nullable = 0;
  SQLULEN size = 0;
  Check(SQLDescribeCol(statement_, column, name.data, name.size, &length, &type, &size, &digits,
                       &nullable));
  return {name.Text(), type};
}

void NuDBtable::Bind(int column, SQLSMALLINT cType, void* buffer, std::size_t size,
                     SQLLEN* indicator) {
  Check(SQLBindCol(statement_, column, cType, buffer, static_cast<SQLLEN>(size), indicator));
}

bool NuDBtable::Fetch() {
  const SQLRETURN result = SQLFetch(statement_);
  if (result != SQL_NO_DATA) Check(result);
  return result != SQL_NO_DATA;
}

std::string NuDBtable::GetText(int column) {
  Out<kTextSize> text;
  SQLLEN indicator = 0;
  Check(SQLGetData(statement_, column, SQL_C_CHAR, text.data, text.size, &indicator));
  return indicator == SQL_NULL_DATA ? "" : text.Text();
}

void NuDBtable::Check(SQLRETURN result) const {
  if (!SQL_SUCCEEDED(result)) throw DriverError(DriverMessage(SQL_NULL_HDBC, statement_));
}

}  // namespace kavolt::db
