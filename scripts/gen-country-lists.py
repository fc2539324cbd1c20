#!/usr/bin/env python3
"""Writes the country lists the app bundle ships (countryList.en/.zh-Hans/.zh-Hant.json).

Rows, calling codes and English names come from the SDK's default phone-code
list (sdk/base/env/JVDefaultPhoneCodes.cpp); Chinese names are the iso-codes
package's translations of the ISO 3166-1 names (zh_CN for simplified, zh_TW
for traditional). Run from the repository root after changing either:

    python3 scripts/gen-country-lists.py
"""
import gettext
import json
import re
import sys
from pathlib import Path

root = Path(__file__).resolve().parent.parent
source = (root / "sdk/base/env/JVDefaultPhoneCodes.cpp").read_text(encoding="utf-8")
rows = json.loads(re.search(r'R"json\((.*)\)json"', source, re.S).group(1))
iso = {c["alpha_2"]: (c, "iso_3166-1") for c in json.loads(Path("/usr/share/iso-codes/json/iso_3166-1.json").read_text())["3166-1"]}
# Former countries the phone list still carries (Yugoslavia, Zaire).
for c in json.loads(Path("/usr/share/iso-codes/json/iso_3166-3.json").read_text())["3166-3"]:
    iso.setdefault(c["alpha_4"][:2], (c, "iso_3166-3"))

def translated(language):
    catalogs = {d: gettext.translation(d, "/usr/share/locale", languages=[language]) for d in ("iso_3166-1", "iso_3166-3")}
    out = []
    for row in rows:
        entry, domain = iso.get(row["a"], (None, None))
        name = row["n"]
        if entry:
            catalog = catalogs[domain]
            for key in ("common_name", "name"):
                if key in entry and catalog.gettext(entry[key]) != entry[key]:
                    name = catalog.gettext(entry[key])
                    break
        else:
            print(f"no ISO entry for {row['a']}; keeping the English name", file=sys.stderr)
        out.append({"c": row["c"], "a": row["a"], "n": name})
    return out

lists = {
    "en": [{"c": r["c"], "a": r["a"], "n": r["n"]} for r in rows],
    "zh-Hans": translated("zh_CN"),
    "zh-Hant": translated("zh_TW"),
}
for lang, data in lists.items():
    path = root / "app/bundle" / f"countryList.{lang}.json"
    path.write_text("[\n" + ",\n".join(json.dumps(o, ensure_ascii=False) for o in data) + "\n]\n", encoding="utf-8")
    print(f"{path.relative_to(root)}: {len(data)} countries")
