"""scripts/check_layers on the fixture trees beside this file (layer order: ARCHITECTURE.md here)."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, '..', '..', 'scripts', 'check_layers')

UP = 'up base/Base.cpp -> mid/Mid.h'
SIDEWAYS = 'sideways pages/one/One.cpp -> pages/two/Two.h'
CYCLE = 'cycle base_lib mid_lib'

# tree, baseline lines, extra arguments, exit status, lines the output must hold,
# texts it must not hold.
CASES = [
    ('clean', [], [], 0, [], ['up', 'sideways', 'cycle']),
    ('up', [], [], 1, ['new offence: base/Base.cpp:3: up: includes "Mid.h" = mid/Mid.h (mid)'], []),
    ('up', [UP], [], 0, [], ['new offence']),
    ('sideways', [], [], 1,
     ['new offence: pages/one/One.cpp:3: sideways: includes "Two.h" = pages/two/Two.h (pages/two)'],
     ['up:']),
    ('cycle', [], [], 1,
     ['new offence: cycle among targets base_lib mid_lib: base_lib -> mid_lib (base/CMakeLists.txt:4); '
      'mid_lib -> base_lib (mid/CMakeLists.txt:3)'], ['up:']),
    ('cycle', [CYCLE], [], 0, [], ['new offence']),
    # Two headers named Record.h: the one the build finds is top's, through base_lib's folders.
    ('ambiguous', [], [], 1,
     ['new offence: base/Base.cpp:2: up: includes "Record.h" = top/Record.h (top)'], ['mid/Record.h']),
    # A mended offence left in the baseline fails too, naming its line.
    ('clean', [UP], [], 1, ['baseline.txt:4: no longer occurs, remove the line: ' + UP], []),
    ('sideways', [UP, SIDEWAYS], [], 1, ['no longer occurs, remove the line: ' + UP], [SIDEWAYS + '\n']),
    ('clean', [], ['--list'], 0, ['0 up, 0 sideways, 0 cycles'], []),
    ('up', [], ['--list'], 0, ['1 up, 0 sideways, 0 cycles'], []),
]


def run(tree, baseline_lines, extra):
    with tempfile.TemporaryDirectory() as tmp:
        baseline = os.path.join(tmp, 'baseline.txt')
        with open(baseline, 'w') as f:
            f.write('# header\n# of the\n# baseline\n' + ''.join(l + '\n' for l in baseline_lines))
        p = subprocess.run([sys.executable, '-B', SCRIPT, '--root', os.path.join(HERE, tree),
                            '--layers', os.path.join(HERE, 'ARCHITECTURE.md'), '--baseline', baseline]
                           + extra, capture_output=True, text=True, timeout=60)
        with open(baseline) as f:
            after = f.read()
        return p.returncode, p.stdout + p.stderr, after


class CheckLayers(unittest.TestCase):
    def test_cases(self):
        for tree, baseline, extra, rc, present, absent in CASES:
            with self.subTest(tree=tree, baseline=baseline, extra=extra):
                code, out, _ = run(tree, baseline, extra)
                self.assertEqual(code, rc, out)
                lines = out.splitlines()
                for want in present:
                    self.assertTrue(any(want in l for l in lines), f'{want!r} not in:\n{out}')
                for unwanted in absent:
                    self.assertNotIn(unwanted, out)

    def test_shrink_drops_mended_lines_only(self):
        code, out, after = run('sideways', [UP, SIDEWAYS], ['--shrink'])
        self.assertEqual(code, 0, out)
        self.assertIn(SIDEWAYS + '\n', after)
        self.assertNotIn(UP, after)

    def test_shrink_still_fails_on_a_new_offence(self):
        code, out, after = run('up', [SIDEWAYS], ['--shrink'])
        self.assertEqual(code, 1, out)
        self.assertIn('new offence: base/Base.cpp:3: up', out)
        self.assertNotIn(UP, after)

    def test_a_folder_missing_from_the_order_is_named(self):
        with tempfile.TemporaryDirectory() as tmp:
            layers = os.path.join(tmp, 'A.md')
            with open(os.path.join(HERE, 'ARCHITECTURE.md')) as f:
                text = f.read()
            with open(layers, 'w') as f:
                f.write(text.replace('    pages/two\n', ''))
            p = subprocess.run([sys.executable, '-B', SCRIPT, '--root', os.path.join(HERE, 'clean'),
                                '--layers', layers, '--baseline', os.path.join(tmp, 'none.txt')],
                               capture_output=True, text=True, timeout=60)
        self.assertEqual(p.returncode, 1, p.stdout + p.stderr)
        self.assertIn('pages/two/Two.cpp: its folder is not in the layer order', p.stderr)

    def test_an_order_without_its_block_is_refused(self):
        with tempfile.TemporaryDirectory() as tmp:
            layers = os.path.join(tmp, 'A.md')
            with open(layers, 'w') as f:
                f.write('# no block\n')
            p = subprocess.run([sys.executable, '-B', SCRIPT, '--root', os.path.join(HERE, 'clean'),
                                '--layers', layers], capture_output=True, text=True, timeout=60)
        self.assertEqual(p.returncode, 2)
        self.assertIn('no ```layers block', p.stderr)


if __name__ == '__main__':
    unittest.main()
