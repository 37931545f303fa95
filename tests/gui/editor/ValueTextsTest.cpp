// Tests of the editor window; see the test cases below.
