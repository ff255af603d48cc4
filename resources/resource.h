// Identifiers of the program's resources: the dialog templates, their controls, the pop-up menu
// and its command, the icon. Read by the C++ code and by the resource compiler alike, so it
// holds only #define lines.
#pragma once

#define IDD_ZELKOR_DIALOG 102
#define IDR_MAINFRAME 128
#define IDD_TAB_PAGE01 129
#define IDD_TAB_PAGE02 130
#define IDD_TAB_PAGE03 131
#define IDD_TAB_PAGE04 132
#define IDR_LIST_MENU 133
#define IDD_LOCATE_DIALOG 134
// A list row's own menu, the pedigree window and the mating list.
#define IDR_ROW_MENU 135
#define IDD_PEDIGREE_DIALOG 136
#define IDD_MATING_DIALOG 137

#define IDC_TAB_CONTROL 1000
#define IDC_HORSE_LIST 1001
#define IDC_REFRESH 1002
// The filter check box of settings key "CHKn" has the id 1002 + n.
#define IDC_CHK1 1003
#define IDC_CHK2 1004
#define IDC_CHK3 1005
#define IDC_CHK4 1006
#define IDC_CHK5 1007
#define IDC_CHK6 1008
#define IDC_CHK7 1009
#define IDC_CHK8 1010
#define IDC_CHK9 1011

// The search for Zelkor.dat's addresses.
#define IDC_LOCATE_STATUS 1020
#define IDC_LOCATE_PROGRESS 1021
#define IDC_LOCATE_REPORT 1022
#define IDC_LOCATE_SAVE 1023

#define ID_EXPORT_TO_FILE 32771
// The row menu's commands: "血統表…" and "配合検討…".
#define ID_SHOW_PEDIGREE 32772
#define ID_SHOW_MATING 32773
// The main window's system menu command "Zelkor.datの確認…": below 0xF000, low four bits zero.
#define IDM_CHECK_ADDRESS_FILE 0x0100
// "Zelkor.datを探す…", below it.
#define IDM_LOCATE_ADDRESS_FILE 0x0110

// The pedigree window's table and crosses, the mating list.
#define IDC_PEDIGREE_GRID 1030
#define IDC_PEDIGREE_CROSSES 1031
#define IDC_MATING_LIST 1032

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
