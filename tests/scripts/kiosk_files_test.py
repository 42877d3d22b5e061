#!/usr/bin/env python3
"""The kiosk start-up files of packaging/system: systemd accepts the units,
the udev rules are well-formed, and the files agree on the names they share
(the serial port's link, the flash drive's folder, the panel's user).

    kiosk_files_test.py --source packaging/system [TestClass ...]

UnitsVerifyTest needs systemd-analyze; without it the script exits with 77,
which ctest reports as skipped. The rules are parse-checked here (key,
operator, quoted value; labels that exist), not run through udev: this
systemd (252) has no "udevadm verify", and a test machine has no devices to
run "udevadm test" on."""
import argparse
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = pathlib.Path()  # packaging/system, from --source

SERVICE_IN = "tellan-panel.service.in"
RETRY_TIMER = "tellan-panel-retry.timer"
DISPLAY_SERVICE = "tellan-panel-display.service"
USB_TEMPLATE = "tellan-panel-usb@.service"
SERIAL_RULES = "60-tellan-panel.rules"
USB_RULES = "80-tellan-panel-usb.rules"
INSTALLED_PROGRAM = "/var/lib/tellan-panel/Hard Disk/Dryer.exe"


# ---- units ---------------------------------------------------------------

def parse_unit(text):
    """{(section, key): [values]} of a unit file; continued lines joined."""
    values = {}
    section = None
    logical = ""
    for raw in text.splitlines():
        line = logical + raw.strip()
        if line.endswith("\\"):
            logical = line[:-1] + " "
            continue
        logical = ""
        if not line or line[0] in "#;":
            continue
        if line.startswith("["):
            section = line.strip("[]")
        else:
            key, _, value = line.partition("=")
            values.setdefault((section, key.strip()), []).append(value.strip())
    return values


def service_text(program):
    return (SOURCE / SERVICE_IN).read_text().replace("@PANEL_DRYER@", program)


def lay_units(folder, program, service=None):
    """The units as installed, in `folder`: the service starting `program`,
    the timer, the restart on a new graphics card, the flash-drive template
    as the instance for sdz1."""
    files = {
        "tellan-panel.service": service if service is not None else service_text(program),
        RETRY_TIMER: (SOURCE / RETRY_TIMER).read_text(),
        DISPLAY_SERVICE: (SOURCE / DISPLAY_SERVICE).read_text(),
        "tellan-panel-usb@sdz1.service": (SOURCE / USB_TEMPLATE).read_text(),
    }
    for name, text in files.items():
        (folder / name).write_text(text)
    return sorted(folder / name for name in files)


def verify(units, cwd):
    """What systemd-analyze says about the units: every line it prints (it
    prints warnings such as unknown keys yet exits with 0), and its status."""
    run = subprocess.run(["systemd-analyze", "verify", "--man=no", *map(str, units)],
                         cwd=cwd, capture_output=True, text=True, timeout=60)
    complaints = [line for line in (run.stdout + run.stderr).splitlines() if line.strip()]
    if run.returncode != 0:
        complaints.append(f"exit status {run.returncode}")
    return complaints


class UnitsVerifyTest(unittest.TestCase):
    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="kiosk-units-"))
        self.addCleanup(shutil.rmtree, self.folder)
        # The installed program's shape, blank and all, so that verify reads
        # the quoted ExecStart as it will on a panel.
        self.program = self.folder / "Hard Disk" / "Dryer.exe"
        self.program.parent.mkdir()
        self.program.write_text("#!/bin/sh\n")
        self.program.chmod(0o755)

    def test_systemd_accepts_the_units(self):
        units = lay_units(self.folder, str(self.program))
        self.assertEqual(verify(units, self.folder), [])

    def test_planted_faults_are_reported(self):
        service = service_text(str(self.program))
        cases = {
            "a key this systemd does not know":
                service.replace("Restart=always", "Restart=always\nRestartEvery=3"),
            "a program that is not there":
                service.replace(str(self.program), str(self.folder / "missing")),
            "an unquoted program path with a blank":
                service.replace(f'"{self.program}"', str(self.program)),
            "a setting with a bad value": service.replace("RestartSec=5s", "RestartSec=soon"),
        }
        for name, text in cases.items():
            with self.subTest(name):
                self.assertNotEqual(verify(lay_units(self.folder, "", text), self.folder), [])


class ServiceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.unit = parse_unit(service_text(INSTALLED_PROGRAM))
        cls.env = dict(v.split("=", 1) for v in cls.unit[("Service", "Environment")])
        cls.usb = parse_unit((SOURCE / USB_TEMPLATE).read_text())

    def one(self, key, section="Service"):
        values = self.unit.get((section, key), [])
        self.assertEqual(len(values), 1, f"{key}= set {len(values)} times")
        return values[0]

    def test_serial_port_is_the_rules_link(self):
        links = re.findall(r'SYMLINK\+="([^"]+)"', (SOURCE / SERIAL_RULES).read_text())
        self.assertTrue(links)
        for link in links:
            self.assertEqual(self.env["PANEL_COM1"], "/dev/" + link)

    def test_flash_drive_is_where_the_drive_is_mounted_for_the_panel_user(self):
        args = shlex.split(self.usb[("Service", "ExecStart")][0])
        self.assertEqual(args[-1], self.env["PANEL_USB"])
        self.assertIn(f"--owner={self.one('User')}", args)

    def test_rules_pull_in_units_that_are_shipped(self):
        shipped = {path.name.removesuffix(".in") for path in SOURCE.iterdir()}
        for rules in (SERIAL_RULES, USB_RULES):
            wanted = re.findall(r'SYSTEMD_WANTS\}\+="([^"]+)"', (SOURCE / rules).read_text())
            self.assertTrue(wanted, rules)
            for unit in wanted:
                self.assertIn(re.sub(r"@[^.]*\.", "@.", unit), shipped, rules)

    def test_panel_writes_only_its_root_and_runs_there(self):
        root = self.env["PANEL_ROOT"]
        self.assertEqual(self.one("ProtectSystem"), "strict")
        self.assertEqual(self.one("ReadWritePaths").split(), [root])
        self.assertEqual(self.one("WorkingDirectory"), root)

    def test_only_privilege_is_setting_the_clock_never_root(self):
        self.assertNotIn(self.one("User"), ("", "root", "0"))
        self.assertEqual(self.one("AmbientCapabilities"), "CAP_SYS_TIME")
        self.assertEqual(self.one("CapabilityBoundingSet"), "CAP_SYS_TIME")
        self.assertEqual(self.one("NoNewPrivileges"), "yes")

    def test_no_setting_that_breaks_the_panel_or_debian_12(self):
        # ProtectClock forbids setting the clock; PrivateDevices hides the
        # screen, the touch panel and the serial port; the rest need a
        # systemd newer than Debian 12's 252.
        for key in ("ProtectClock", "PrivateDevices", "MemoryDenyWriteExecute", "DynamicUser",
                    "RestartSteps", "RestartMaxDelaySec"):
            self.assertNotIn(("Service", key), self.unit, key)


# ---- udev rules ----------------------------------------------------------

MATCH_ONLY = {"ACTION", "DEVPATH", "KERNEL", "KERNELS", "SUBSYSTEM", "SUBSYSTEMS", "DRIVER",
              "DRIVERS", "ATTRS", "TAGS", "TEST", "PROGRAM", "RESULT", "CONST"}
ASSIGN_ONLY = {"OWNER", "GROUP", "MODE", "RUN", "LABEL", "GOTO", "IMPORT", "OPTIONS", "SECLABEL"}
EITHER = {"ENV", "TAG", "ATTR", "SYSCTL", "NAME", "SYMLINK"}
WITH_ATTRIBUTE = {"ENV", "ATTR", "ATTRS", "SYSCTL", "IMPORT", "SECLABEL", "CONST"}
OPTIONAL_ATTRIBUTE = {"RUN", "TEST"}
PAIR = re.compile(r'\s*([A-Z_]+)(?:\{([^}]*)\})?\s*(==|!=|\+=|-=|:=|=)\s*"((?:[^"\\]|\\.)*)"\s*')


def rule_lines(text):
    """(line number, rule) of every rule, continued lines joined."""
    joined, start = "", None
    for number, raw in enumerate(text.splitlines(), 1):
        if start is None:
            start = number
        if raw.endswith("\\"):
            joined += raw[:-1]
            continue
        line, joined = (joined + raw).strip(), ""
        if line and not line.startswith("#"):
            yield start, line
        start = None


def check_rule(line):
    """The rule's pairs [(key, attribute, op, value)] and what is wrong."""
    pairs, errors, pos = [], [], 0
    while pos < len(line):
        m = PAIR.match(line, pos)
        if not m:
            errors.append(f"cannot read from {line[pos:pos + 20]!r}")
            break
        key, attribute, op, value = m.groups()
        pairs.append((key, attribute, op, value))
        pos = m.end()
        if pos < len(line):
            if line[pos] != ",":
                errors.append(f"no comma after {key}")
                break
            pos += 1
        if key not in MATCH_ONLY | ASSIGN_ONLY | EITHER:
            errors.append(f"unknown key {key}")
        elif op in ("==", "!=") and key in ASSIGN_ONLY:
            errors.append(f"{key} cannot be matched")
        elif op not in ("==", "!=") and key in MATCH_ONLY:
            errors.append(f"{key} cannot be assigned")
        elif key in ("LABEL", "GOTO") and op != "=":
            errors.append(f'{key} takes "="')
        if key in WITH_ATTRIBUTE and not attribute:
            errors.append(f"{key} needs {{attribute}}")
        if attribute is not None and key not in WITH_ATTRIBUTE | OPTIONAL_ATTRIBUTE:
            errors.append(f"{key} takes no {{attribute}}")
        if key == "MODE" and not re.fullmatch(r"0[0-7]{3}", value):
            errors.append(f"MODE {value!r} is not an octal mode")
    return pairs, errors


def check_rules(text):
    """Everything wrong in a rules file, as "line N: what"."""
    errors, labels_ahead, gotos = [], [], []
    for number, line in rule_lines(text):
        pairs, wrong = check_rule(line)
        errors += [f"line {number}: {e}" for e in wrong]
        for key, _, _, value in pairs:
            if key == "LABEL":
                labels_ahead.append((number, value))
            elif key == "GOTO":
                gotos.append((number, value))
    for number, label in gotos:
        # udev jumps forward only.
        if not any(n > number and l == label for n, l in labels_ahead):
            errors.append(f"line {number}: no LABEL {label!r} after the GOTO")
    return errors


class RulesTest(unittest.TestCase):
    def test_rules_files_are_well_formed(self):
        for name in (SERIAL_RULES, USB_RULES):
            with self.subTest(name):
                self.assertEqual(check_rules((SOURCE / name).read_text()), [])

    def test_serial_link_is_for_dialout_only(self):
        for _, line in rule_lines((SOURCE / SERIAL_RULES).read_text()):
            if "SYMLINK" in line:
                self.assertIn('GROUP="dialout"', line)
                self.assertIn('MODE="0660"', line)

    def test_planted_faults_are_reported(self):
        cases = {
            "missing quote": 'KERNEL=="ttyS0, SYMLINK+="x"',
            "unknown key": 'KERNAL=="ttyS0", SYMLINK+="x"',
            "match key assigned": 'KERNEL="ttyS0", SYMLINK+="x"',
            "assignment key matched": 'KERNEL=="ttyS0", MODE=="0660"',
            "ENV without a name": 'ENV=="1", SYMLINK+="x"',
            "no comma": 'KERNEL=="ttyS0" SYMLINK+="x"',
            "mode not octal": 'KERNEL=="ttyS0", MODE="660"',
            "GOTO without its LABEL": 'SUBSYSTEM!="tty", GOTO="nowhere"',
            "GOTO backwards": 'LABEL="back"\nSUBSYSTEM!="tty", GOTO="back"',
        }
        for name, text in cases.items():
            with self.subTest(name):
                self.assertNotEqual(check_rules(text + "\n"), [])
        self.assertEqual(check_rules('KERNEL=="ttyS0", \\\n  SYMLINK+="x"\n'), [],
                         "a continued line is one rule")


def main():
    global SOURCE
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, type=pathlib.Path)
    args, rest = parser.parse_known_args()
    SOURCE = args.source
    if "UnitsVerifyTest" in rest and not shutil.which("systemd-analyze"):
        print("systemd-analyze is not installed: the units are not verified")
        sys.exit(77)
    unittest.main(argv=[sys.argv[0], "-v", *rest])


if __name__ == "__main__":
    main()
