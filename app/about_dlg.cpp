/*
 * Builds the About box from its resource template, nothing more.
 */
#include "app/about_dlg.h"

#include "res/control_ids.h"
#include "res/resources.h"

CAboutDlg::CAboutDlg() : platform::Dialog(res::Dialog(ids::about::kDialog)) {}
