// Parses each Gradle build file named on the command line as Groovy, as Gradle's own reading of it
// begins, without running it: a file that is not well-formed Groovy fails with its line and column.
import org.codehaus.groovy.control.CompilationFailedException
import org.codehaus.groovy.control.CompilationUnit
import org.codehaus.groovy.control.Phases

int failed = 0
args.each { path ->
    def unit = new CompilationUnit()
    unit.addSource(new File(path))
    try {
        unit.compile(Phases.CONVERSION)
        println "${path}: well-formed"
    } catch (CompilationFailedException error) {
        println "${path}: ${error.message}"
        failed++
    }
}
System.exit(failed ? 1 : 0)
