// The client side of UI Automation's C API that the screen reader tests
// call, which mingw-w64 (10) does not declare in a header C++ can include
// (see toolkit/win32/uiaprovider_api.h): as the Windows SDK declares it.
// Wine 8 implements these; its IUIAutomation is not registered.
#ifndef VORLA_TESTS_WIN32_UIA_CLIENT_API_H
#define VORLA_TESTS_WIN32_UIA_CLIENT_API_H

#include "uiaprovider_api.h"

DECLARE_HANDLE(HUIANODE);

enum ConditionType {
  ConditionType_True = 0,
  ConditionType_False = 1,
  ConditionType_Property = 2,
  ConditionType_And = 3,
  ConditionType_Or = 4,
  ConditionType_Not = 5
};
struct UiaCondition {
  ConditionType ConditionType;
};
enum TreeScope {
  TreeScope_Element = 0x1,
  TreeScope_Children = 0x2,
  TreeScope_Descendants = 0x4,
  TreeScope_Subtree = 0x7
};
enum AutomationElementMode { AutomationElementMode_None = 0, AutomationElementMode_Full = 1 };
struct UiaCacheRequest {
  UiaCondition* pViewCondition;
  TreeScope Scope;
  PROPERTYID* pProperties;
  int cProperties;
  PATTERNID* pPatterns;
  int cPatterns;
  AutomationElementMode automationElementMode;
};
struct UiaFindParams {
  int MaxDepth;
  BOOL FindFirst;
  BOOL ExcludeRoot;
  UiaCondition* pFindCondition;
};

extern "C" {
HRESULT WINAPI UiaNodeFromHandle(HWND hwnd, HUIANODE* node);
BOOL WINAPI UiaNodeRelease(HUIANODE node);
HRESULT WINAPI UiaGetPropertyValue(HUIANODE node, PROPERTYID property, VARIANT* value);
HRESULT WINAPI UiaNavigate(HUIANODE node, NavigateDirection direction, UiaCondition* condition,
                           UiaCacheRequest* request, SAFEARRAY** requestedData,
                           BSTR* treeStructure);
HRESULT WINAPI UiaFind(HUIANODE node, UiaFindParams* params, UiaCacheRequest* request,
                       SAFEARRAY** requestedData, SAFEARRAY** offsets, SAFEARRAY** treeStructures);
HRESULT WINAPI UiaGetRuntimeId(HUIANODE node, SAFEARRAY** runtimeId);
HRESULT WINAPI UiaHUiaNodeFromVariant(VARIANT* value, HUIANODE* node);
}

#endif  // VORLA_TESTS_WIN32_UIA_CLIENT_API_H
