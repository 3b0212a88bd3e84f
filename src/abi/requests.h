// What a component can ask of the core. Each comment gives (argument, data) and, after an arrow,
// the answer if it is other than kDone or kRefused. "text" is a C string and "buffer" has room for
// kTextCapacity characters; records are passed by address. Rows count from 0, columns from 1.
#pragma once

#include <cstdint>

namespace kavolt::abi {

enum class Request : std::int32_t {
  // The results log and the user (script_records.h).
  PrintLine = 4096,       // (text, -)
  ShowStyledText = 4161,  // (text, style bits)
  ReportFailure = 4200,   // (text, error code) says in words why the current call fails
  AfterMethod = 12300,    // (-, -) -> non-zero when the user asked to stop
  StopRequested = 12308,  // (-, -) -> non-zero when the user asked to stop

  // Scripts, expressions and variables (script_records.h).
  RunScript = 4100,           // (text, -)
  SetTextVariable = 4108,     // (text, letter: 0 for %A)
  GetTextVariable = 4114,     // (buffer, letter)
  LendTextVariable = 4214,    // (letter, -) -> its text, however long, until it is next set
  CheckListSeparator = 4110,  // (text, -) -> kSeparatorRefused or kDone
  Evaluate = 4124,            // (text, double); a refusal leaves the double as it was
  FormatNumber = 4154,        // (double, NumberFormat)

  // The words of a script, for the code editor's colours.
  LookUpName = 4150,    // (name, -) -> 0 for a defined variable, a dataset, a word of the
                        // language or a number, else -1
  ClassifyWord = 4152,  // (upper-case word, -) -> 1 a function of expressions, 2 a command or
                        // statement word, 0 anything else

  // Values.
  DescribeType = 4174,  // (buffer, type code) -> positive when the buffer was filled

  // The fitter's formulas and variables (formula_records.h, compile_services.h).
  SetVariable = 4122,       // (name, VariableSetting or null to declare the name only)
  EvaluatePrepared = 4125,  // (PreparedText, double); without a double, runs it as a script
  // (PreparedText, FormulaRun) -> kUnknownRequest where the core does not serve that formula so,
  // and the caller asks row by row instead
  EvaluatePreparedRun = 4226,
  UnlinkVariable = 4128,      // (name, -) removes the variable and its link to a parameter
  PrepareFormula = 4136,      // (buffer, text) drops comments and substitutes text variables
  GetCompileServices = 4162,  // (CompileServiceTable, its size) -> the size
  SplitArguments = 4166,      // (buffer, text) -> the count of C strings put in the buffer
  IsSystemVariable = 12311,   // (name, -) -> non-zero for a name that the core uses itself

  // The fitter's function files.
  StorePath = 1318,        // (text, letter) as SetTextVariable
  GetSettingsPath = 4121,  // (buffer, -) the core's own settings file
  ShowStatus = 4123,       // (text, -) an empty text clears the status line
  ShowHelp = 4144,         // (-, help topic)
  // (buffer, bare name: no '/', '\\' or ':') the full path that the core gives the name. Without
  // an extension it is a library of the core's, which must exist; with one, that file in the
  // user's folder, which need not exist yet (as a scratch file). Never the working folder.
  LocateLibrary = 4156,
  LocateFile = 4171,  // (buffer, relative path) finds it in the core's folders, the user's first

  // The fitter itself (fit_records.h).
  GetVariable = 4104,     // (name, double); refused for a name that is no variable
  RowComputed = 4120,     // (row, flags) a chance to redraw; refused by a core that does not draw
  TypeLine = 4127,        // (text, -) as the script command type
  PublishSetting = 4151,  // (name, double) becomes a variable
  ShowFitError = 12309,   // (code, optional text)
  ShowFitStatus = 12310,  // (FitStatus, optional text)
  RegisterFitObject = 16385,    // (address, -)
  UnregisterFitObject = 16386,  // (-, -)
  FindFitObject = 16388,        // (pointer that receives the address, -)
  ShowFitterPage = 4133,        // (the page window the fitter shows now, or null, -)
  RelayToolbarTip = 4135,       // (button window or null, ToolbarTip or null to hide the tip)

  // Windows and graphs (fit_records.h). Layers count from 1.
  AddLabel = 4126,        // (options such as "-N NAME" and then the text, -) on the active layer
  GetWindowName = 4130,   // (handle, buffer)
  FindWindow = 4131,      // (name, optional handle to fill) -> WindowKind
  GetActiveLayer = 4141,  // (-, handle to fill) -> its number; 0 if the window is no graph
  ActivateLayer = 4142,   // (name of the graph, number)
  MakeWindowName = 4169,  // (buffer, WindowKind) makes the name one that such a window can have
  PlotDataset = 12291,    // (handle, optional PlotStyle) in the active layer

  // Datasets for a fit's output (fit_records.h).
  PrepareOutput = 12292,        // (handle, -) blanks the cells
  CreateOutputDataset = 12297,  // (name, row count) -> handle; an existing dataset is blanked
  LocateColumn = 12312,         // (ColumnPlace, -)
  GetErrorBars = 13325,         // (handle, -) -> handle
  NameColumnsBeside = 13334,    // (handle, ColumnNames)
  SetComment = 13386,           // (handle, text)
  GetSheetName = 13388,         // (handle, buffer); refused outside the worksheets
  CreateOutputColumn = 24579,   // (OutputColumn, name); a name that is taken gets a number

  // Folders. The paths end in a slash.
  GetProgramFolder = 4112,  // (buffer, -) the shipped files, which are never written
  GetUserFolder = 4129,     // (buffer, -)

  // Finding, making and deleting datasets (dataset_records.h).
  FindDataset = 12288,             // (name or null for the current one, optional Binding) -> handle
  FindColumn = 12289,              // (worksheet name, Binding with the column in `first`) -> handle
  FindColumnByName = 12302,        // (worksheet name, ColumnBinding) -> handle
  CreateDataset = 12303,           // (row count, name) -> handle; an existing dataset is kept
  CheckDataset = 13318,            // (handle, -) refused when the dataset does not exist
  CreateTemporary = 13339,         // (handle to copy or null, optional TemporaryOptions) -> handle
  DeleteTemporary = 13340,         // (handle, -)
  GetDatasetName = 13389,          // (handle, buffer)
  CurrentFolderOnly = 4147,        // (-, -) -> whether the lists show the current folder only
  ToggleCurrentFolderOnly = 4148,  // (-, -)
  ListDatasets = 12324,  // (kAllDatasets, null or an int32 array) -> their count; fills their ids
  DatasetOfId = 12325,   // (id, -) -> handle; null for an id that names no dataset now

  // Where a dataset's x values come from.
  LinkX = 12290,         // (handle, name of the x dataset or null to undo)
  SetImplicitX = 12293,  // (handle, ImplicitX)
  SetX = 12294,          // (handle, handle of the x dataset)
  GetX = 12295,          // (handle, optional ImplicitX) -> handle, or null and the record filled
  ShareX = 12298,        // (handle, handle of the dataset whose x values it is to have too)
  GetPlottedX = 12301,   // as GetX, for the dataset's plot

  // The scale of the x axis (dataset_records.h).
  ExchangeScaleMode = 12299,  // (-, ScaleMode) -> the mode before
  ToAxisScale = 12313,        // (double, double for its place on the axis)
  FromAxisScale = 12314,      // (double, double for the value at that place)

  // Row ranges and storage.
  SetRows = 13319,        // (handle, RowRange)
  GetBinding = 13320,     // (handle, Binding)
  GetUsedRows = 13321,    // (handle, Binding)
  SetRange = 13323,       // (handle, RangeSetting)
  CheckWritable = 13380,  // (handle, -) refused when the dataset takes no numbers
  LendStorage = 13393,    // (handle, Storage) -> the address of the cells
  ResizeDataset = 13399,  // (handle, RangeSetting) also drops the rows past the end

  // Cells. A read is refused where the row is unused, masked or holds no number.
  ReadNumber = 13312,      // (handle, CellValue)
  WriteNumber = 13313,     // (handle, CellValue)
  WriteNumbers = 13314,    // (handle, CellRun) each row as WriteNumber; refused if one is refused
  ReadPoint = 13315,       // (handle, CellPoint)
  ReadValueAtX = 13316,    // (handle, CellPoint) interpolates y at x
  ReadX = 13317,           // (handle, CellPoint) fills x only
  WritePoint = 13324,      // (handle, CellPoint)
  ReadNumberAlt1 = 13326,  // The alternate access modes; this core has one kind of access.
  ReadNumberAlt2 = 13327,
  WriteNumberAlt1 = 13328,
  WriteNumberAlt2 = 13329,
  SwapRows = 13330,   // (handle, RowPair)
  WriteText = 13381,  // (handle, CellText); stored as a number where it is one
  ReadText = 13382,   // (handle, CellTextBuffer)

  // What a value that is bound to a dataset asks besides (binding_records.h).
  DatasetChanged = 13348,   // (handle, ChangeNotice)
  SortByX = 13350,          // (handle, SortOrder) moves whole points; missing x go last
  PrepareWrite = 13351,     // (handle, -) refused when numbers must not be assigned
  ExchangeCell = 13392,     // (handle, TypedCell)
  ExchangeState = 13394,    // (handle, StateRecord) -> non-zero while the state is open
  SetDisplayRange = 13395,  // (handle, DisplayRange)
  FillWithX = 13396,        // (handle, handle of the dataset whose x values it receives)
  TrimLeading = 13397,      // (handle, TrimOptions) -> the number of rows trimmed
  TrimTrailing = 13398,     // (handle, TrimOptions) -> the number of rows trimmed
  SetRangeFormat = 13400,   // (handle, flags word of RangeFlags)
  IssueNameHandle = 13402,  // (text, -) -> a number that stands for the text in a script
  GetNameOfHandle = 13403,  // (buffer, name handle)
  GetRelated = 13401,       // (-, RelatedDatasets)

  // Worksheets (worksheet_records.h).
  GetColumnCount = 26624,   // (layer, -) -> the count
  GetColumnName = 26625,    // (layer, ColumnNameQuery)
  AddColumn = 26630,        // (layer, NewColumn)
  SetColumnLabel = 26631,   // (layer, ColumnText)
  SetColumnName = 26642,    // (layer, ColumnText)
  SetColumnType = 26644,    // (layer, ColumnTypeSetting)
  GetColumnType = 26646,    // (layer, ColumnTypeQuery)
  SetColumnTitle = 26648,   // (layer, ColumnText); in this core the title is the label
  LendColumnName = 26628,   // (layer, column) -> the text, until the worksheet changes
  LendColumnLabel = 26650,  // (layer, column) -> likewise
  GetRowSink = 4099,        // (worksheet name, Word that receives the sink)
  AppendRow = 0,            // (RowValues, -) sent with a sink in place of the context

  // Matrices (matrix_records.h). Those without a handle or name are about the attached one.
  AttachMatrix = 1137,          // (handle of its dataset, name) -> non-zero when attached
  GetMatrixKind = 1138,         // (-, name) -> CellKind, or -1 if there is no such matrix
  DetachMatrix = 1142,          // (-, name)
  GetMatrixCoordinates = 1149,  // (-, MatrixCoordinates)
  SetMatrixSize = 1219,         // (-, MatrixSizeSetting)
  SetMatrixCoordinates = 1220,  // (-, MatrixCoordinates)
  ExchangeMatrixRange = 1221,   // (axis and flags, MatrixRange); refused until one is written
  GetMatrixSize = 1222,         // (-, MatrixSize)

  // Layers, and what the project stores for the components (worksheet_records.h).
  WindowExists = 4145,          // (name, -) -> non-zero if it does
  OpenLayer = 36865,            // (LayerQuery, name or null for the project's frame) -> handle
  CreateMemoryObject = 37889,   // (LayerQuery, name) -> handle
  ReleaseMemoryObject = 37891,  // (LayerQuery, name)
  ClearFrameEntry = 38144,      // (FrameText, key)
  ReadFrameText = 38400,        // (FrameBuffer, key)
  WriteFrameText = 38401,       // (FrameText, key)
};

}  // namespace kavolt::abi
