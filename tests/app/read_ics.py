#!/usr/bin/python3
"""Reads a calendar file with python3-icalendar, a reader other than the one that wrote it,
and prints what the tests compare as JSON: the events, each with its dates, summary and
description."""
import datetime
import json
import sys

import icalendar

with open(sys.argv[1], "rb") as f:
    calendar = icalendar.Calendar.from_ical(f.read())


def day(prop):
    value = prop.dt
    # An all-day date, not a moment of a day.
    kind = "date" if not isinstance(value, datetime.datetime) else "datetime"
    return {"kind": kind, "value": value.isoformat()}


events = [
    {
        "start": day(event["DTSTART"]),
        "end": day(event["DTEND"]),
        "summary": str(event.get("SUMMARY", "")),
        "description": str(event.get("DESCRIPTION", "")),
    }
    for event in calendar.walk("VEVENT")
]
json.dump({"version": str(calendar.get("VERSION", "")), "events": events}, sys.stdout,
          ensure_ascii=False)
