"""`pip install ./python` in a virtual environment on Debian's packages gives a package
with the same outputs (the table test run against the installed package)."""

import os
import subprocess
import sys
from pathlib import Path

from conftest import build_tree, require

PYTHON_DIR = Path(__file__).resolve().parent.parent


def test_pip_installs_a_package_equal_to_the_build_trees(tmp_path):
    require(subprocess.run([sys.executable, "-c", "import venv, ensurepip"]).returncode == 0,
            "python3-venv")
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)],
                   check=True, timeout=120)
    python = venv / "bin" / "python"
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    subprocess.run([str(python), "-m", "pip", "install", "-q", "--no-index",
                    "--no-build-isolation", str(PYTHON_DIR)],
                   check=True, timeout=600, env=env, cwd=tmp_path)
    where = subprocess.run([str(python), "-c", "import fsx; print(fsx.__file__)"], check=True,
                           capture_output=True, text=True, env=env, cwd=tmp_path, timeout=60)
    assert where.stdout.startswith(str(venv))
    env["FSX_NATIVE_TREE"] = str(build_tree())
    run = subprocess.run([str(python), "-m", "pytest", "-q", "-p", "no:cacheprovider",
                          str(PYTHON_DIR / "tests" / "test_tables.py")],
                         env=env, cwd=tmp_path, capture_output=True, text=True, timeout=300)
    assert run.returncode == 0, run.stdout + run.stderr
