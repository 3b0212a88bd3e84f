#include "core/requests/request_table.h"

namespace kavolt::core {

// One for each file of this folder.
void AddBindingRequests(RequestTable& table);
void AddAxisRequests(RequestTable& table);
void AddCellRequests(RequestTable& table);
void AddDatasetRequests(RequestTable& table);
void AddEditorRequests(RequestTable& table);
void AddFormulaRequests(RequestTable& table);
void AddFitRequests(RequestTable& table);
void AddFitOutputRequests(RequestTable& table);
void AddFrameRequests(RequestTable& table);
void AddImportRequests(RequestTable& table);
void AddMatrixRequests(RequestTable& table);
void AddScriptRequests(RequestTable& table);
void AddUserRequests(RequestTable& table);
void AddValueRequests(RequestTable& table);
void AddWindowRequests(RequestTable& table);
void AddWorksheetRequests(RequestTable& table);

RequestTable::RequestTable() {
  AddBindingRequests(*this);
  AddAxisRequests(*this);
  AddCellRequests(*this);
  AddDatasetRequests(*this);
  AddEditorRequests(*this);
  AddFormulaRequests(*this);
  AddFitRequests(*this);
  AddFitOutputRequests(*this);
  AddFrameRequests(*this);
  AddImportRequests(*this);
  AddMatrixRequests(*this);
  AddScriptRequests(*this);
  AddUserRequests(*this);
  AddValueRequests(*this);
  AddWindowRequests(*this);
  AddWorksheetRequests(*this);
}

}  // namespace kavolt::core
