#!/usr/bin/python3
"""Reads a workbook with python3-openpyxl, a reader other than the library that wrote it, and
prints what the tests compare as JSON: each sheet in order with its cells (a date cell as
{"date": "YYYY-MM-DD"}, so that a date written as text shows as text), the fill colour of each
filled cell, the merged ranges, the column widths and
the row heights given, and how each sheet prints: the frozen panes, the rows and columns
repeated on every page, the pages it is fitted to. Beside them, the package as a zip
reader sees it: its members in order, the first whose CRC fails (none for a whole file),
and the parts that its list of content types names."""
import datetime
import json
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

import openpyxl
from openpyxl.utils import get_column_letter

book = openpyxl.load_workbook(sys.argv[1])


def value(cell):
    v = cell.value
    if isinstance(v, datetime.datetime):
        return {"date": v.date().isoformat()}
    if isinstance(v, datetime.date):
        return {"date": v.isoformat()}
    if isinstance(v, float) and v.is_integer():
        return int(v)
    return v


def fill(cell):
    f = cell.fill
    if f is None or f.fill_type is None:
        return None
    # A solid fill shows its foreground colour; a pattern its background under the lines.
    colour = f.fgColor if f.fill_type == "solid" else f.bgColor
    rgb = colour.rgb if colour is not None and colour.type == "rgb" else None
    return {"pattern": f.fill_type, "rgb": rgb[-6:] if rgb else None}


sheets = []
for sheet in book.worksheets:
    rows = []
    fills = {}
    for row in sheet.iter_rows():
        rows.append([value(c) for c in row])
        for c in row:
            f = fill(c)
            if f is not None:
                fills[c.coordinate] = f
    widths = {}
    for column in range(1, sheet.max_column + 1):
        letter = get_column_letter(column)
        dimension = sheet.column_dimensions.get(letter)
        if dimension is not None and dimension.width:
            widths[letter] = dimension.width
    heights = {str(r): d.height for r, d in sheet.row_dimensions.items() if d.height}
    sheets.append({
        "name": sheet.title,
        "rows": rows,
        "fills": fills,
        "merged": sorted(str(r) for r in sheet.merged_cells.ranges),
        "widths": widths,
        "heights": heights,
        "freeze": sheet.freeze_panes,
        "print_rows": sheet.print_title_rows,
        "print_columns": sheet.print_title_cols,
        "fit_to_page": bool(sheet.sheet_properties.pageSetUpPr and
                            sheet.sheet_properties.pageSetUpPr.fitToPage),
        # Left out of the file when 1, as the format has it.
        "fit_width": 1 if sheet.page_setup.fitToWidth is None else sheet.page_setup.fitToWidth,
        "fit_height": 1 if sheet.page_setup.fitToHeight is None else sheet.page_setup.fitToHeight,
    })

with zipfile.ZipFile(sys.argv[1]) as package:
    types = ElementTree.fromstring(package.read("[Content_Types].xml"))
    overrides = [element.get("PartName") for element in types
                 if element.tag.endswith("}Override")]
    package_info = {
        "members": package.namelist(),
        "damaged": package.testzip(),
        "overrides": overrides,
    }

json.dump({"sheets": sheets, "package": package_info}, sys.stdout, ensure_ascii=False)
